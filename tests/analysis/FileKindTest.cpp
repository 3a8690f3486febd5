// SPDX-License-Identifier: MIT
#include "FileKind.h"
#include "CFile.h"
#include "StreamLayout.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kUnset = -12345;

struct KindCase {
    const char* pszName;
    Bytes bytes;
    FileKind kind;
    int32_t nAudioOffset;  // kUnset: left alone
    int32_t nVideoOffset;
    uint32_t nPosAfter;
};

Bytes Riff(size_t nHeaderAt, const Bytes& header, size_t nTotal) {
    Bytes v = Hex("52 49 46 46") + Repeat(0x11, nHeaderAt - 4) + header;
    if (v.size() < nTotal) v = v + Repeat(0x11, nTotal - v.size());
    return v;
}

// 500 bytes with the sync byte of a transport packet at the positions given.
Bytes Sync(std::initializer_list<size_t> positions) {
    Bytes v = Repeat(0x00, 500);
    for (size_t i : positions) v[i] = 0x47;
    return v;
}

TEST(FileKind, SignatureTable) {
    const KindCase cases[] = {
        {"MPEG-1 Layer III", Hex("FF FB 90 64"), FileKindAudio, 0, kUnset, 4},
        {"layer code 00 is not audio", Hex("FF F9 90 64"), FileKindNotMpeg, kUnset, kUnset, 4},
        {"MPEG-2.5 Layer III", Hex("FF E3 48 80"), FileKindAudio, 0, kUnset, 4},
        {"MPEG-2 Layer III", Hex("FF F2 10 00"), FileKindAudio, 0, kUnset, 4},
        {"bitrate index not looked at", Hex("FF FF FF FF"), FileKindAudio, 0, kUnset, 4},
        {"sequence header", Hex("00 00 01 B3 16 01"), FileKindVideo, kUnset, 0, 4},
        {"pack start code", Hex("00 00 01 BA 44"), FileKindSystem, kUnset, kUnset, 4},
        {"extension start code", Hex("00 00 01 B5"), FileKindNotMpeg, kUnset, kUnset, 4},
        {"RIFF, header at 44", Riff(44, Hex("FF FB 90 64"), 600), FileKindAudio, 44, kUnset, 516},
        {"RIFF, header at 513: its third byte is the block's last", Riff(513, Hex("FF FB 90"), 600), FileKindAudio, 513,
         kUnset, 516},
        {"RIFF, header at 514", Riff(514, Hex("FF FB 90 64"), 600), FileKindNotMpeg, kUnset, kUnset, 516},
        {"RIFF shorter than 516 bytes", Riff(20, Hex("FF E3 48 80"), 30), FileKindAudio, 20, kUnset, 30},
        {"RIFF: bitrate index 15 does not match, the scan goes on", Riff(8, Hex("FF FB F0 00 FF FB 90 00"), 100),
         FileKindAudio, 12, kUnset, 100},
        {"RIFF: layer is not looked at", Riff(8, Hex("FF E0 00"), 100), FileKindAudio, 8, kUnset, 100},
        {"RIFF tag alone", Hex("52 49 46 46"), FileKindNotMpeg, kUnset, kUnset, 4},
        {"shorter than four bytes", Hex("FF FB"), FileKindNotMpeg, kUnset, kUnset, 2},
        {"empty", Bytes{}, FileKindNotMpeg, kUnset, kUnset, 0},
        // After the four signatures: the sync byte 0x47 at three packet starts.
        {"188-byte packets", Sync({0, 188, 376}), FileKindTransport, 0, 0, 4},
        {"192-byte packets, time code first", Sync({4, 196, 388}), FileKindTransport, 0, 0, 4},
        {"204-byte packets", Sync({0, 204, 408}), FileKindTransport, 0, 0, 4},
        {"two packet starts are not enough", Sync({0, 188}), FileKindNotMpeg, kUnset, kUnset, 4},
        {"a time code that reads as a frame header", Hex("FF FB 90 64") + Sync({0, 192, 384}), FileKindAudio, 0, kUnset,
         4},
    };
    for (const KindCase& c : cases) {
        TempFile tmp(c.bytes);
        CFile file;
        tmp.OpenIn(file);
        StreamLayout layout{kUnset, kUnset};
        unsigned char ab[4];
        EXPECT_EQ(DetectFileKind(file, layout, ab), c.kind) << c.pszName;
        EXPECT_EQ(layout.m_nAudioOffset, c.nAudioOffset) << c.pszName;
        EXPECT_EQ(layout.m_nVideoOffset, c.nVideoOffset) << c.pszName;
        EXPECT_EQ(file.GetPosition(), c.nPosAfter) << c.pszName;
    }
}

TEST(FileKind, NotMpegReport) {
    struct Case {
        Bytes bytes;
        const char* pszLastLine;
    };
    const Case cases[] = {
        {Hex("00 00 01 B5"), "Found: \"\", $(00 00 01 B5)"},
        {Hex("52 49 46 46"), "Found: \"RIFF\", $(52 49 46 46)"},
        {Hex("41 42 00 43"), "Found: \"AB\", $(41 42 00 43)"},
        {Hex("E9 0A 7F FF"), "Found: \"\xE9\n\x7F\xFF\", $(E9 0A 7F FF)"},
        {Hex("FF FB 00 00"), "Found: \"\xFF\xFB\", $(FF FB 00 00)"},  // a two-byte file
    };
    for (const Case& c : cases) {
        const std::string str = FormatNotMpegReport(c.bytes.data());
        EXPECT_EQ(str,
                  std::string("FATAL ERROR!\nThe first bytes does not indicate a MPEG file!!\n\n") + c.pszLastLine);
        EXPECT_LE(str.size(), 91u);
    }
}

TEST(FileKind, ShortFileReportShowsTheBytesSeen) {
    TempFile tmp(Hex("FF FB"));
    CFile file;
    tmp.OpenIn(file);
    StreamLayout layout{kUnset, kUnset};
    unsigned char ab[4] = {1, 2, 3, 4};
    ASSERT_EQ(DetectFileKind(file, layout, ab), FileKindNotMpeg);
    EXPECT_EQ(Bytes(ab, ab + 4), Hex("FF FB 00 00"));
}

}  // namespace
