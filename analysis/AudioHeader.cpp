// SPDX-License-Identifier: MIT
#include "AudioHeader.h"

namespace {

// kbit/s by bitrate index (rows) and column: MPEG-1 Layers I, II, III; the
// lower-sampling-frequency Layers II and III; the lower-sampling-frequency
// Layer I.
constexpr uint16_t kBitrates[15][5] = {
    {0, 0, 0, 0, 0},           {32, 32, 32, 8, 32},       {64, 48, 40, 16, 48},      {96, 56, 48, 24, 56},
    {128, 64, 56, 32, 64},     {160, 80, 64, 40, 80},     {192, 96, 80, 48, 96},     {224, 112, 96, 56, 112},
    {256, 128, 112, 64, 128},  {288, 160, 128, 80, 144},  {320, 192, 160, 96, 160},  {352, 224, 192, 112, 176},
    {384, 256, 224, 128, 192}, {416, 320, 256, 144, 224}, {448, 384, 320, 160, 256},
};

constexpr const char* kSampleFreqs[3][3] = {
    {"44.1", "48", "32"},
    {"22.05", "24", "16"},
    {"11.025", "12", "8"},
};

}  // namespace

AudioHeaderInfo DecodeAudioHeader(const unsigned char abHeader[4]) {
    AudioHeaderInfo info;
    if (!IsValidAudioHeader(abHeader)) return info;
    const unsigned char b1 = abHeader[1], b2 = abHeader[2], b3 = abHeader[3];
    const bool bBit4 = (b1 & 0x10) != 0;
    const bool bBit3 = (b1 & 0x08) != 0;
    info.bValid = true;

    info.nCodingStd = !bBit4 ? CodingStd25 : (bBit3 ? CodingStd1 : CodingStd2);

    static constexpr uint8_t kLayerOfCode[4] = {0, 3, 2, 1};
    info.nLayer = kLayerOfCode[(b1 >> 1) & 3];
    info.bProtectionBit = (b1 & 0x01) != 0;

    int nColumn;
    if (bBit3) nColumn = info.nLayer - 1;  // -1 for layer code 0: no column
    else nColumn = info.nLayer == 1 ? 4 : 3;
    info.nBitrateIndex = b2 >> 4;
    info.nBitrate = nColumn < 0 ? 0 : kBitrates[info.nBitrateIndex][nColumn];

    const int nRow = !bBit4 ? 2 : (bBit3 ? 0 : 1);
    info.nSampleFreqIndex = (b2 >> 2) & 3;
    info.pszSampleFreq = info.nSampleFreqIndex < 3 ? kSampleFreqs[nRow][info.nSampleFreqIndex] : "";

    info.bPadding = (b2 & 0x02) != 0;
    info.nMode = static_cast<AudioMode>(b3 >> 6);
    info.nModeExtension = (b3 >> 4) & 3;
    info.bCopyright = (b3 & 0x08) != 0;
    info.bOriginal = (b3 & 0x04) != 0;
    return info;
}
