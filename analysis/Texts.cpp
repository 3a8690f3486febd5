// SPDX-License-Identifier: MIT
#include "Texts.h"

#include <cstdio>

namespace {

// The kByte/s shown for a rate: 1 Mbit/s as 122 kByte/s, 1 kbit/s as 0.122.
constexpr double kKBytePerMbit = 122.0;
constexpr double kKBytePerKbit = 0.122;

template <typename... Args>
std::string Format(const char* pszFormat, Args... args) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, args...);
    return sz;
}

const char* const kFrameRateTexts[9] = {
    nullptr, "23,98 fps", "24 fps", "25 fps", "29,97 fps", "30 fps", "50 fps", "59,94 fps", "60 fps",
};
const double kFrameRateValues[9] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};

} // namespace

std::string MbitPerSecondText(double dMbitPerSecond) { return Format("%.3f Mbit/s", dMbitPerSecond); }

std::string KBytePerSecondText(double dMbitPerSecond) {
    return Format("%3.0f kByte/s", dMbitPerSecond * kKBytePerMbit);
}

std::string KbitPerSecondText(unsigned nKbitPerSecond) { return Format("%u kbit/s", nKbitPerSecond); }

std::string AudioKBytePerSecondText(unsigned nKbitPerSecond) {
    return Format("%1.2f kByte/s", nKbitPerSecond * kKBytePerKbit);
}

const char* UnitButtonCaption(bool bShowingBytes) { return bShowingBytes ? "->bits" : "->Bytes"; }

const char kInvalidAudioHeaderText[] = "This is not a valid MPEG audio header!";

std::string SampleFreqText(const char* pszKHz) { return std::string(pszKHz) + " kHz"; }

const char* CodingStdText(AudioCodingStd nStd) {
    static const char* const kTexts[] = {"1", "2", "2.5"};
    return kTexts[nStd];
}

const char* LayerText(uint8_t nLayer) {
    static const char* const kTexts[] = {nullptr, "I", "II", "III"};
    return nLayer < 4 ? kTexts[nLayer] : nullptr;
}

const char* ModeText(AudioMode nMode) {
    static const char* const kTexts[] = {"Stereo", "Joint stereo", "Dual channel", "Mono"};
    return kTexts[nMode];
}

unsigned BandCount(uint8_t nModeExtension) { return 4u * (nModeExtension + 1u); }

std::string BandsText(unsigned nBands) { return Format("%u bands", nBands); }

std::string NumberText(long nValue) { return Format("%ld", nValue); }

const char* FrameRateText(unsigned nFrameRateCode) {
    return nFrameRateCode >= 1 && nFrameRateCode <= 8 ? kFrameRateTexts[nFrameRateCode] : nullptr;
}

double FrameRateValue(unsigned nFrameRateCode) {
    return nFrameRateCode >= 1 && nFrameRateCode <= 8 ? kFrameRateValues[nFrameRateCode] : 0.0;
}

unsigned VbvSizeKByte(unsigned nVbvValue) { return 2 * nVbvValue; }

std::string VbvSizeText(unsigned nVbvValue) { return Format("%u kByte", VbvSizeKByte(nVbvValue)); }
