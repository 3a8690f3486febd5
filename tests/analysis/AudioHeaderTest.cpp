// SPDX-License-Identifier: MIT
#include "AudioHeader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HeaderCase {
    const char* pszHex;
    AudioCodingStd nStd;
    int nLayer;
    bool bProtection;
    int nBitrateIndex;
    int nBitrate;
    const char* pszFreq;
    bool bPadding;
    AudioMode nMode;
    int nModeExtension;
    bool bCopyright;
    bool bOriginal;
};

TEST(AudioHeader, DecodeTable) {
    const HeaderCase cases[] = {
        {"FF FB 90 44", CodingStd1, 3, true, 9, 128, "44.1", false, ModeJointStereo, 0, false, true},
        // Layer I at the lower sampling frequencies has its own list: index 13 is 224.
        {"FF F7 D0 C0", CodingStd2, 1, true, 13, 224, "22.05", false, ModeMono, 0, false, false},
        {"FF E7 E0 C0", CodingStd25, 1, true, 14, 256, "11.025", false, ModeMono, 0, false, false},
        {"FF E3 48 80", CodingStd25, 3, true, 4, 32, "8", false, ModeDualChannel, 0, false, false},
        {"FF E3 40 00", CodingStd25, 3, true, 4, 32, "11.025", false, ModeStereo, 0, false, false},
        {"FF EB 90 00", CodingStd25, 3, true, 9, 128, "11.025", false, ModeStereo, 0, false, false},
        {"FF FD 00 00", CodingStd1, 2, true, 0, 0, "44.1", false, ModeStereo, 0, false, false},
        {"FF FB 90 30", CodingStd1, 3, true, 9, 128, "44.1", false, ModeStereo, 3, false, false},
        {"FF FD E0 C0", CodingStd1, 2, true, 14, 384, "44.1", false, ModeMono, 0, false, false},
        {"FF FF E0 00", CodingStd1, 1, true, 14, 448, "44.1", false, ModeStereo, 0, false, false},
        {"FF F4 A4 6C", CodingStd2, 2, false, 10, 96, "24", false, ModeJointStereo, 2, true, true},
        {"FF F2 1A 00", CodingStd2, 3, false, 1, 8, "16", true, ModeStereo, 0, false, false},
        {"FF FA 98 08", CodingStd1, 3, false, 9, 128, "32", false, ModeStereo, 0, true, false},
        // Reserved codes: layer code 0 gets no column; sampling index 3 no label.
        {"FF F9 90 00", CodingStd1, 0, true, 9, 0, "44.1", false, ModeStereo, 0, false, false},
        {"FF F1 90 00", CodingStd2, 0, true, 9, 80, "22.05", false, ModeStereo, 0, false, false},
        {"FF FB 9C 00", CodingStd1, 3, true, 9, 128, "", false, ModeStereo, 0, false, false},
    };
    for (const HeaderCase& c : cases) {
        const Bytes b = Hex(c.pszHex);
        EXPECT_TRUE(IsValidAudioHeader(b.data())) << c.pszHex;
        const AudioHeaderInfo info = DecodeAudioHeader(b.data());
        ASSERT_TRUE(info.bValid) << c.pszHex;
        EXPECT_EQ(info.nCodingStd, c.nStd) << c.pszHex;
        EXPECT_EQ(info.nLayer, c.nLayer) << c.pszHex;
        EXPECT_EQ(info.bProtectionBit, c.bProtection) << c.pszHex;
        EXPECT_EQ(info.nBitrateIndex, c.nBitrateIndex) << c.pszHex;
        EXPECT_EQ(info.nBitrate, c.nBitrate) << c.pszHex;
        EXPECT_STREQ(info.pszSampleFreq, c.pszFreq) << c.pszHex;
        EXPECT_EQ(info.bPadding, c.bPadding) << c.pszHex;
        EXPECT_EQ(info.nMode, c.nMode) << c.pszHex;
        EXPECT_EQ(info.nModeExtension, c.nModeExtension) << c.pszHex;
        EXPECT_EQ(info.bCopyright, c.bCopyright) << c.pszHex;
        EXPECT_EQ(info.bOriginal, c.bOriginal) << c.pszHex;
    }
}

TEST(AudioHeader, BitrateColumns) {
    // Every index of every column, through headers that select it.
    const int kColumns[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    };
    const unsigned char kByte1[5] = {0xFF, 0xFD, 0xFB, 0xF3, 0xF7};  // 1-I, 1-II, 1-III, 2-III, 2-I
    for (int col = 0; col < 5; ++col)
        for (int idx = 0; idx < 15; ++idx) {
            const unsigned char b[4] = {0xFF, kByte1[col], static_cast<unsigned char>(idx << 4), 0};
            EXPECT_EQ(DecodeAudioHeader(b).nBitrate, kColumns[col][idx]) << col << "/" << idx;
        }
    const unsigned char abMpeg2LayerII[4] = {0xFF, 0xF5, 0xE0, 0};
    EXPECT_EQ(DecodeAudioHeader(abMpeg2LayerII).nBitrate, 160);
}

TEST(AudioHeader, InvalidHeaders) {
    for (const char* psz : {"FF FB F0 00", "FF DB 90 00", "FE FB 90 00", "00 00 00 00", "FF 1F 00 00"}) {
        const Bytes b = Hex(psz);
        EXPECT_FALSE(IsValidAudioHeader(b.data())) << psz;
        EXPECT_FALSE(DecodeAudioHeader(b.data()).bValid) << psz;
    }
}

}  // namespace
