// SPDX-License-Identifier: MIT
// Every analysis ends on bytes that are no proper stream, soon, with every
// result inside the range its field can hold. The fuzz target runs the same
// under the sanitizers on far more inputs.
#include "AudioHeader.h"
#include "CFile.h"
#include "FileKind.h"
#include "SequenceHeader.h"
#include "StreamLayout.h"
#include "SystemStream.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

// Runs identification and every analysis the pages would run, as they would,
// and checks that each result is one the fields it comes from can give.
void RunAll(const Bytes& bytes) {
    TempFile tmp(bytes);
    CFile file;
    tmp.OpenIn(file);
    StreamLayout layout{0, 0};
    unsigned char ab[4];
    std::string strNote;
    const FileKind kind = DetectFileKind(file, layout, ab, &strNote);
    EXPECT_LE(FormatNotMpegReport(ab).size(), 91u);
    EXPECT_LE(strNote.size(), 80u);  // the WAVE format line
    const int64_t nSize = static_cast<int64_t>(bytes.size());
    if (kind == FileKindSystem) {
        const SystemHeaderInfo sys = AnalyzeSystemStream(file, layout, [](const char*) {});
        EXPECT_GE(sys.nStreamCount, -2);  // (header_length - 6) / 3
        EXPECT_LE(sys.nStreamCount, (65535 - 6) / 3);
        EXPECT_GE(sys.dRateBound, 0.0);  // 22 bits x 400 bit/s
        EXPECT_LE(sys.dRateBound, 4194303 * 400 / 1e6);
        EXPECT_LE(sys.nAudioBound, 63u);
        EXPECT_LE(sys.nVideoBound, 31u);
        for (int b : {sys.bFixed, sys.bCSPS, sys.bAudioLock, sys.bVideoLock}) EXPECT_TRUE(b == 0 || b == 1);
        EXPECT_TRUE(!sys.bAudioFound || (layout.m_nAudioOffset >= 0 && layout.m_nAudioOffset <= nSize));
        EXPECT_TRUE(!sys.bVideoFound || (layout.m_nVideoOffset >= 0 && layout.m_nVideoOffset <= nSize));
    }
    SequenceHeaderInfo info;
    ReadSequenceHeader(file, layout, info);
    EXPECT_GE(info.dBitRate, 0.0);  // 18 bits, and 12 more of a sequence extension, x 400 bit/s
    EXPECT_LE(info.dBitRate, 1073741823.0 * 400 / 1e6);
    EXPECT_LE(info.strUserData.size(), 253u);
    EXPECT_LE(info.strWidth.size(), 5u);  // 12 bits and 2 of an extension: at most 16383
    EXPECT_LE(info.strHeight.size(), 5u);
    unsigned char abHeader[4] = {};
    file.Seek(layout.m_nAudioOffset, CFile::begin);
    file.Read(abHeader, 4);
    const AudioHeaderInfo audio = DecodeAudioHeader(abHeader);
    EXPECT_LE(audio.nLayer, 3);
    EXPECT_LE(audio.nBitrateIndex, 15);
    EXPECT_LE(audio.nBitrate, 448);
    EXPECT_LE(audio.nSampleFreqIndex, 3);
    EXPECT_NE(audio.pszSampleFreq, nullptr);
    EXPECT_LE(audio.nModeExtension, 3);
}

TEST(BadInput, EndsSoonWithResultsInTheirRanges) {
    std::mt19937 rng(20261218);
    std::vector<Bytes> inputs = {
        {},
        Hex("00"),
        Hex("00 00 01"),
        Hex("52 49 46 46"),
        Hex("00 00 01 BA"),
        Hex("00 00 01 B3"),
        Hex("00 00 01 B3 16 01 20 C3 02 D0 20 A4 00 00 01 B2"),
        Hex("00 00 01 BA") + Repeat(0xFF, 5000),
        Hex("00 00 01 BA 44") + Repeat(0xFF, 5000),
        Hex("00 00 01 BA 44 00 04 00 04 01 01 89 C3 FF 00 00 01 BB FF FF") + Repeat(0x00, 3000),
        Hex("49 44 33 03 00 00 00 00 00 00") + Repeat(0xFF, 5000),
        Hex("49 44 33 04 00 10 7F 7F 7F 7F"),
        Hex("52 49 46 46 FF FF FF FF 57 41 56 45 66 6D 74 20 FF FF FF FF"),
        Hex("52 49 46 46 FF FF FF FF 43 44 58 41 64 61 74 61 FF FF FF FF") + Repeat(0x00, 3000),
        Hex("00 00 01 BA") + Repeat(0x00, 30) + Hex("00 00 01 C0 00 10") + Repeat(0xFF, 70000),
    };
    Bytes codes;  // a file that is all 00 00 01 codes
    for (int i = 0; i < 4000; ++i) codes = codes + Bytes{0, 0, 1, static_cast<unsigned char>(i)};
    inputs.push_back(codes);
    inputs.push_back(Hex("00 00 01 BA") + codes);
    for (int n = 0; n < 200; ++n) {
        Bytes r(rng() % 6000);
        for (auto& b : r) b = static_cast<unsigned char>(rng() % 4 == 0 ? rng() % 3 : rng());
        static const Bytes kStarts[] = {Hex("00 00 01 BA"), Hex("00 00 01 B3"), Hex("FF FB"), Hex("52 49 46 46")};
        inputs.push_back(kStarts[n % 4] + r);
    }
    // A hang shows as a run far beyond this bound, not as a slow one.
    const auto start = std::chrono::steady_clock::now();
    for (const Bytes& in : inputs) RunAll(in);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
