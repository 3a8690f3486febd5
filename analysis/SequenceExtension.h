// SPDX-License-Identifier: MIT
// The MPEG-2 sequence extension (00 00 01 B5, extension id 1); its texts are
// in Texts.h.
#pragma once

#include <cstdint>

struct SequenceExtensionInfo {
    uint8_t nProfileLevel = 0;   // profile_and_level_indication
    bool bProgressive = false;   // progressive_sequence
    uint8_t nChromaFormat = 0;   // 1 4:2:0, 2 4:2:2, 3 4:4:4
    uint8_t nHorizontalExt = 0;  // 2 bits above the header's 12
    uint8_t nVerticalExt = 0;    // 2 bits above the header's 12
    uint16_t nBitRateExt = 0;    // 12 bits above the header's 18
    uint8_t nVbvExt = 0;         // 8 bits above the header's 10
    bool bLowDelay = false;
    uint8_t nFrameRateExtN = 0;  // frame rate x (n + 1) / (d + 1)
    uint8_t nFrameRateExtD = 0;
};

// Decodes the six bytes after the extension start code; false when they are
// not a sequence extension (extension id other than 1).
bool DecodeSequenceExtension(const unsigned char ab[6], SequenceExtensionInfo& ext);
