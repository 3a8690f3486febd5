// SPDX-License-Identifier: MIT
// Decoding of one MPEG audio frame header (four bytes, byte 0 first).
#pragma once

#include <cstdint>

enum AudioCodingStd { CodingStd1, CodingStd2, CodingStd25 };
enum AudioMode { ModeStereo = 0, ModeJointStereo = 1, ModeDualChannel = 2, ModeMono = 3 };

struct AudioHeaderInfo {
    bool bValid = false;
    AudioCodingStd nCodingStd = CodingStd1;
    uint8_t nLayer = 0;           // 1, 2, 3; 0 for the reserved layer code
    bool bProtectionBit = false;  // as stored: set means no CRC follows
    uint8_t nBitrateIndex = 0;
    uint16_t nBitrate = 0;  // kbit/s
    uint8_t nSampleFreqIndex = 0;
    const char* pszSampleFreq = "";  // kHz, without the unit; empty for index 3
    bool bPadding = false;
    AudioMode nMode = ModeStereo;
    uint8_t nModeExtension = 0;  // decoded in every mode
    bool bCopyright = false;
    bool bOriginal = false;
};

// The two audio sync tests, side by side. Identification asks whether the
// first two bytes of a file start an audio frame at all: the sync and a
// layer code other than the reserved 0. The decoder (and the search in a
// RIFF file) judges a whole header: the sync and a bitrate index other than
// the forbidden 15. So a file identified as audio may still have a header the
// decoder calls invalid, and the Audio page says so.
constexpr bool StartsAudioFrame(const unsigned char abHeader[2]) {
    return abHeader[0] == 0xFF && (abHeader[1] & 0xE0) == 0xE0 && (abHeader[1] & 0x06) != 0;
}
// The frame sync (11 bits) is set and the bitrate index is not 15.
constexpr bool IsValidAudioHeader(const unsigned char abHeader[4]) {
    return abHeader[0] == 0xFF && (abHeader[1] & 0xE0) == 0xE0 && (abHeader[2] & 0xF0) != 0xF0;
}
AudioHeaderInfo DecodeAudioHeader(const unsigned char abHeader[4]);
