// SPDX-License-Identifier: MIT
#include "AudioFrame.h"
#include "CFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioFrame, LengthFromBitrateFrequencyPaddingAndLayer) {
    struct Case {
        const char* pszHeader;
        unsigned nLength;
    };
    const Case cases[] = {
        {"FF FB 90 44", 417},  // MPEG-1 Layer III 128 kbit/s 44.1 kHz
        {"FF FB 92 44", 418},  // the same, padded
        {"FF FD A4 04", 576},  // MPEG-1 Layer II 192 kbit/s 48 kHz
        {"FF FF 10 00", 32},   // MPEG-1 Layer I 32 kbit/s 44.1 kHz: slots of 4 bytes
        {"FF FF 12 00", 36},   // ... padded by one slot
        {"FF F3 80 64", 208},  // MPEG-2 Layer III 64 kbit/s 22.05 kHz: 576 samples a frame
        {"FF E3 28 C4", 144},  // MPEG-2.5 Layer III 16 kbit/s 8 kHz
        {"FF F5 80 44", 417},  // MPEG-2 Layer II 64 kbit/s 22.05 kHz: 1152 samples
        {"FF FB 00 44", 0},    // free format
        {"FF FB F0 44", 0},    // bitrate index 15
        {"FF FB 9C 44", 0},    // sampling index 3
        {"FF EB 90 44", 0},    // version bits 01 (reserved)
        {"FF F9 90 44", 0},    // layer code 00
        {"FE FB 90 44", 0},    // no sync
    };
    for (const Case& c : cases) EXPECT_EQ(AudioFrameLength(Hex(c.pszHeader).data()), c.nLength) << c.pszHeader;
}

Bytes Frame(const char* pszHeader) {
    const Bytes h = Hex(pszHeader);
    return h + Repeat(0x55, AudioFrameLength(h.data()) - 4);
}

TEST(AudioFrame, PairSearchTakesTheFirstHeaderThatASecondFollows) {
    struct Case {
        const char* pszName;
        Bytes bytes;
        int64_t nFound;
    };
    const Case cases[] = {
        {"two frames at once", Frame("FF FB 90 44") + Frame("FF FB 90 44"), 0},
        {"a false sync first", Hex("00 FF FB 90 44 00") + Frame("FF FB 90 44") + Frame("FF FB 92 44"), 6},
        {"padding first", Repeat(0, 300) + Frame("FF FD A4 04") + Frame("FF FD A4 04"), 300},
        {"one frame alone", Repeat(0, 10) + Frame("FF FB 90 44") + Repeat(0, 10), -1},
        {"second of another sampling frequency", Frame("FF FB 90 44") + Frame("FF FB 94 44"), -1},
        {"free format", Hex("FF FB 00 44") + Repeat(0, 100) + Hex("FF FB 00 44"), -1},
    };
    for (const Case& c : cases) {
        TempFile tmp(c.bytes);
        CFile file;
        tmp.OpenIn(file);
        EXPECT_EQ(FindAudioFramePair(file, 0, 64 * 1024), c.nFound) << c.pszName;
    }
}

TEST(AudioFrame, PairSearchKeepsToItsLimit) {
    TempFile tmp(Repeat(0, 5000) + Frame("FF FB 90 44") + Frame("FF FB 90 44"));
    CFile file;
    tmp.OpenIn(file);
    EXPECT_EQ(FindAudioFramePair(file, 0, 5000), -1);
    EXPECT_EQ(FindAudioFramePair(file, 0, 5001), 5000);
    EXPECT_EQ(FindAudioFramePair(file, 4000, 1001), 5000);
}

}  // namespace
