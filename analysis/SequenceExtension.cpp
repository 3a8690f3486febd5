// SPDX-License-Identifier: MIT
#include "SequenceExtension.h"

#include <cstdio>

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

std::string ProfileLevelText(uint8_t nProfileLevel) {
    static const char* const kProfiles[8] = {nullptr, "High", "Spatial", "SNR", "Main", "Simple", nullptr, nullptr};
    static const char* const kLevels[16] = {nullptr, nullptr, nullptr, nullptr, "High", nullptr, "High 1440",
                                            nullptr, "Main", nullptr, "Low", nullptr, nullptr, nullptr,
                                            nullptr, nullptr};
    char sz[32];
    if (nProfileLevel & 0x80) {
        // The escape range: 4:2:2 and multi-view profiles.
        switch (nProfileLevel) {
        case 0x82: return "4:2:2@High";
        case 0x85: return "4:2:2@Main";
        case 0x8A: return "Multi-view@High";
        case 0x8B: return "Multi-view@High 1440";
        case 0x8D: return "Multi-view@Main";
        case 0x8E: return "Multi-view@Low";
        default: break;
        }
    } else {
        const char* pszProfile = kProfiles[(nProfileLevel >> 4) & 7];
        const char* pszLevel = kLevels[nProfileLevel & 0x0F];
        if (pszProfile && pszLevel) {
            std::snprintf(sz, sizeof sz, "%s@%s", pszProfile, pszLevel);
            return sz;
        }
    }
    std::snprintf(sz, sizeof sz, "0x%02X", nProfileLevel);
    return sz;
}

const char* ChromaFormatText(uint8_t nChromaFormat) {
    static const char* const kFormats[4] = {"reserved", "4:2:0", "4:2:2", "4:4:4"};
    return kFormats[nChromaFormat & 3];
}

const char* AspectRatioText(bool bMpeg2, uint8_t nCode) {
    static const char* const kPelAspect[16] = {
        "forbidden", "1.0000 (square)", "0.6735", "0.7031 (16:9, 625 lines)", "0.7615", "0.8055",
        "0.8437 (16:9, 525 lines)", "0.8935", "0.9157 (4:3, 625 lines)", "0.9815", "1.0255", "1.0695",
        "1.0950 (4:3, 525 lines)", "1.1575", "1.2015", "reserved"};
    static const char* const kDisplayAspect[5] = {"forbidden", "square pels", "4:3", "16:9", "2.21:1"};
    nCode &= 0x0F;
    if (!bMpeg2) return kPelAspect[nCode];
    return nCode < 5 ? kDisplayAspect[nCode] : "reserved";
}
