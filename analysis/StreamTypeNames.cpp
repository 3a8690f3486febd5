// SPDX-License-Identifier: MIT
#include "StreamTypeNames.h"

namespace {

const char* HintName(StreamHint nHint) {
    switch (nHint) {
    case StreamHintAc3: return "AC-3 audio";
    case StreamHintEac3: return "E-AC-3 audio";
    case StreamHintDts: return "DTS audio";
    case StreamHintAac: return "AAC audio";
    case StreamHintHevc: return "HEVC video";
    case StreamHintSubtitles: return "DVB subtitles";
    case StreamHintTeletext: return "teletext";
    default: return nullptr;
    }
}

// The private types of a Blu-ray (and AVCHD) program.
const char* BluRayName(uint8_t nType) {
    switch (nType) {
    case 0x80: return "LPCM audio";
    case 0x81: return "AC-3 audio";
    case 0x82: return "DTS audio";
    case 0x83: return "TrueHD audio";
    case 0x84: return "E-AC-3 audio";
    case 0x85: return "DTS-HD audio";
    case 0x86: return "DTS-HD MA audio";
    case 0x90: return "PGS subtitles";
    case 0x91: return "interactive graphics";
    case 0x92: return "text subtitles";
    case 0xA1: return "E-AC-3 audio";
    case 0xA2: return "DTS-HD audio";
    case 0xEA: return "VC-1 video";
    default: return nullptr;
    }
}

}  // namespace

const char* StreamTypeName(uint8_t nType, StreamHint nHint) {
    if (nType == kStreamTypePrivatePes || nType >= 0x80) {
        if (const char* psz = HintName(nHint)) return psz;
    }
    if (nType >= 0x80 && nHint == StreamHintBluRay) {
        if (const char* psz = BluRayName(nType)) return psz;
    }
    switch (nType) {
    case 0x00: return "reserved";
    case 0x01: return "MPEG-1 video";
    case 0x02: return "MPEG-2 video";
    case 0x03: return "MPEG-1 audio";
    case 0x04: return "MPEG-2 audio";
    case 0x05: return "private sections";
    case 0x06: return "private data";
    case 0x07: return "MHEG";
    case 0x08: return "DSM-CC";
    case 0x09: return "H.222.1";
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D: return "DSM-CC";
    case 0x0E: return "auxiliary data";
    case 0x0F: return "AAC audio";
    case 0x10: return "MPEG-4 video";
    case 0x11: return "AAC audio (LATM)";
    case 0x12:
    case 0x13: return "MPEG-4 systems";
    case 0x14: return "DSM-CC";
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19: return "metadata";
    case 0x1A: return "IPMP";
    case 0x1B: return "H.264 video";
    case 0x1C: return "MPEG-4 audio";
    case 0x1D: return "MPEG-4 text";
    case 0x1E: return "MPEG-4 auxiliary video";
    case 0x1F: return "H.264 SVC video";
    case 0x20: return "H.264 MVC video";
    case 0x21: return "JPEG 2000 video";
    case 0x24: return "HEVC video";
    case 0x7F: return "IPMP";
    // Not in the systems standard, but what the muxers of ATSC and most
    // others mean by them.
    case 0x81: return "AC-3 audio";
    case 0x87: return "E-AC-3 audio";
    default: return nType >= 0x80 ? "user private" : "reserved";
    }
}
