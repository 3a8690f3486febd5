// SPDX-License-Identifier: MIT
#include "SequenceExtension.h"

bool DecodeSequenceExtension(const unsigned char ab[6], SequenceExtensionInfo& ext) {
    if ((ab[0] >> 4) != 1) return false;
    ext.nProfileLevel = static_cast<uint8_t>(((ab[0] & 0x0F) << 4) | (ab[1] >> 4));
    ext.bProgressive = (ab[1] & 0x08) != 0;
    ext.nChromaFormat = (ab[1] >> 1) & 3;
    ext.nHorizontalExt = static_cast<uint8_t>(((ab[1] & 1) << 1) | (ab[2] >> 7));
    ext.nVerticalExt = (ab[2] >> 5) & 3;
    ext.nBitRateExt = static_cast<uint16_t>(((ab[2] & 0x1F) << 7) | (ab[3] >> 1));
    // bit 0 of byte 3 is a marker bit
    ext.nVbvExt = ab[4];
    ext.bLowDelay = (ab[5] & 0x80) != 0;
    ext.nFrameRateExtN = (ab[5] >> 5) & 3;
    ext.nFrameRateExtD = ab[5] & 0x1F;
    return true;
}
