// SPDX-License-Identifier: MIT
// The MPEG-2 sequence extension (00 00 01 B5, extension id 1) and the
// meaning of the sequence header's aspect-ratio code.
#pragma once

#include <cstdint>
#include <string>

struct SequenceExtensionInfo {
    uint8_t nProfileLevel = 0;     // profile_and_level_indication
    bool bProgressive = false;     // progressive_sequence
    uint8_t nChromaFormat = 0;     // 1 4:2:0, 2 4:2:2, 3 4:4:4
    uint8_t nHorizontalExt = 0;    // 2 bits above the header's 12
    uint8_t nVerticalExt = 0;      // 2 bits above the header's 12
    uint16_t nBitRateExt = 0;      // 12 bits above the header's 18
    uint8_t nVbvExt = 0;           // 8 bits above the header's 10
    bool bLowDelay = false;
    uint8_t nFrameRateExtN = 0;    // frame rate x (n + 1) / (d + 1)
    uint8_t nFrameRateExtD = 0;
};

// Decodes the six bytes after the extension start code; false when they are
// not a sequence extension (extension id other than 1).
bool DecodeSequenceExtension(const unsigned char ab[6], SequenceExtensionInfo& ext);

// "Main@Main", "4:2:2@High", "Simple@Main", ...; the escape range and
// reserved values as "0x.." hex.
std::string ProfileLevelText(uint8_t nProfileLevel);

// "4:2:0", "4:2:2", "4:4:4"; "reserved" for 0.
const char* ChromaFormatText(uint8_t nChromaFormat);

// The aspect-ratio code's meaning: MPEG-1 pel aspect ratio (height/width,
// "1.0000 (square)", ...) or MPEG-2 display aspect ratio ("square pels",
// "4:3", "16:9", "2.21:1"); "reserved" otherwise.
const char* AspectRatioText(bool bMpeg2, uint8_t nCode);
