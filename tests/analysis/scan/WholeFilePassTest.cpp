// SPDX-License-Identifier: MIT
// Time stamps of a program stream across the 33-bit wrap and a break, in the
// quick reading and the whole-file pass; the pass's progress and cancel.
#include "TestFiles.h"

#include "FileKind.h"
#include "container/StreamList.h"
#include "scan/QuickReading.h"
#include "scan/Timestamp.h"
#include "scan/WholeFilePass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <unistd.h>

namespace {

TEST(Timestamps, DifferencesAcrossTheWrap) {
    struct Case {
        uint64_t a, b;
        int64_t nDelta;
    };
    const uint64_t nTop = kTimestampModulus - 1;
    for (const Case& c : {Case{0, 90000, 90000}, Case{90000, 0, -90000}, Case{nTop, 0, 1}, Case{0, nTop, -1},
                          Case{nTop - 9000, 9000, 18001}, Case{5, 5 + (uint64_t{1} << 32), -(int64_t{1} << 32)}}) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
        EXPECT_EQ(TimestampDelta(c.a, c.b), c.nDelta);
    }
    const unsigned char abPts[5] = {0x21, 0x00, 0x05, 0xBF, 0x21};  // 90000 with its marker bits
    EXPECT_EQ(ReadPesTimestamp(abPts), 90000u);
}

Bytes Pts(uint64_t n) {
    return {static_cast<unsigned char>(0x21 | ((n >> 29) & 0x0E)), static_cast<unsigned char>(n >> 22),
            static_cast<unsigned char>(((n >> 14) & 0xFE) | 1), static_cast<unsigned char>(n >> 7),
            static_cast<unsigned char>(((n << 1) & 0xFE) | 1)};
}

// An MPEG-2 program stream: a pack and an AC-3 packet (private stream 1,
// sub-stream 0x80) per time stamp, 100 payload bytes each unless said.
Bytes ProgramStream(const std::vector<uint64_t>& vPts, size_t nPayload = 100) {
    Bytes b;
    for (uint64_t n : vPts) {
        const Bytes pes = Hex("81 80 05") + Pts(n) + Bytes{0x80} + Repeat(0x00, nPayload - 1);
        const Bytes pack = Hex("00 00 01 BA 44 00 04 00 04 01 01 89 C3 F8 00 00 01 BD") +
                           Bytes{static_cast<unsigned char>(pes.size() >> 8), static_cast<unsigned char>(pes.size())} + pes;
        b.insert(b.end(), pack.begin(), pack.end());
    }
    return b;
}

struct Read {
    FileStreams streams;
    bool bPass = false;
};

Read ReadFile(const Bytes& b, bool bPass) {
    TempFile temp(b);
    CFile file;
    temp.OpenIn(file);
    Read r;
    r.streams = FindFileStreams(file, FileKindSystem, 0);
    ReadQuickFigures(file, FileKindSystem, 0, r.streams);
    if (bPass) r.bPass = RunWholeFilePass(file, FileKindSystem, 0, r.streams);
    return r;
}

TEST(WholeFilePass, TimeStampsThatWrapKeepTheirDurationAndABreakSplitsIt) {
    const uint64_t nNearTop = kTimestampModulus - 4 * 9000;
    std::vector<uint64_t> vWrap, vJump;
    for (uint64_t i = 0; i < 10; ++i) {
        vWrap.push_back((nNearTop + i * 9000) & (kTimestampModulus - 1));  // 0.1 s apart, across the wrap
        vJump.push_back(1000000 + i * 9000 + (i >= 5 ? 5 * 90000 : 0));    // 5 s forward after the fifth
    }
    const Read wrap = ReadFile(ProgramStream(vWrap), true);
    ASSERT_EQ(wrap.streams.streams.size(), 1u);
    const StreamFigures& fw = wrap.streams.streams[0].figures;
    EXPECT_TRUE(wrap.bPass);
    EXPECT_EQ(fw.nDurationUs, 900000);  // no frame duration: the AC-3 header is not real
    EXPECT_EQ(fw.nBreakCount, 0);
    EXPECT_EQ(fw.nPackets, 10);
    EXPECT_EQ(fw.nPayloadBytes, 1000);
    EXPECT_EQ(wrap.streams.figures.nDurationUs, 900000);

    const Read quick = ReadFile(ProgramStream(vJump), false);
    EXPECT_EQ(quick.streams.streams[0].figures.nDurationUs, -1);
    EXPECT_EQ(quick.streams.streams[0].figures.strNoDuration, "timestamp break");
    EXPECT_EQ(quick.streams.figures.nDurationUs, -1);

    const Read pass = ReadFile(ProgramStream(vJump), true);
    const StreamFigures& fj = pass.streams.streams[0].figures;
    EXPECT_EQ(fj.nBreakCount, 1);
    ASSERT_EQ(fj.breaks.size(), 1u);
    EXPECT_EQ(fj.breaks[0].nFrom, 1000000u + 4 * 9000);
    EXPECT_EQ(fj.breaks[0].nTo, 1000000u + 5 * 9000 + 5 * 90000);
    EXPECT_EQ(fj.breaks[0].nOffset, 5 * (14 + 6 + 108) + 14);  // the sixth pack's packet
    EXPECT_EQ(fj.nDurationUs, 800000);  // two pieces of 0.4 s
    EXPECT_EQ(pass.streams.figures.nDurationUs, 800000);
}

TEST(WholeFilePass, PacketsLongerThanARegionAreWalkedWholeInRegionsOfAnySize) {
    std::vector<uint64_t> v;
    for (uint64_t i = 0; i < 40; ++i) v.push_back(i * 3600);
    const Bytes b = ProgramStream(v, 65000);  // packets of 65016 bytes, 2.5 MiB
    TempFile temp(b);
    CFile file;
    temp.OpenIn(file);
    for (const PassReading reading : {PassReading{PassReading::blocks}, PassReading{PassReading::regions, 3000},
                                      PassReading{PassReading::regions, 4096}, PassReading{PassReading::regions}}) {
        SCOPED_TRACE(reading.nRegionBytes);
        FileStreams streams = FindFileStreams(file, FileKindSystem, 0);
        ASSERT_TRUE(RunWholeFilePass(file, FileKindSystem, 0, streams, {}, nullptr, reading));
        ASSERT_EQ(streams.streams.size(), 1u);
        EXPECT_EQ(streams.streams[0].figures.nPackets, 40);
        EXPECT_EQ(streams.streams[0].figures.nPayloadBytes, 40 * 65000);
        EXPECT_EQ(streams.disc.packs.nPacks, 40);
    }
}

// MPEG-1 packs: a pack header and a padding packet that put the second pack
// header 13 bytes before 8192, then packets of 6006 bytes. In regions of
// 8192 the header is cut (14 bytes are read of it), and the packet behind
// it is longer than the next region's first bytes that complete a cut one.
TEST(WholeFilePass, APackCutByARegionsEndBeforeALongPacketIsCountedOnce) {
    const Bytes kPack = Hex("00 00 01 BA 21 00 01 00 01 80 00 01");
    Bytes b = kPack + Hex("00 00 01 BE 1F E1") + Repeat(0xFF, 0x1FE1);
    ASSERT_EQ(b.size(), 8192u - 13);
    for (int i = 0; i < 10; ++i) b = b + kPack + Hex("00 00 01 C0 17 70 0F") + Repeat(0x00, 5999);
    TempFile temp(b);
    CFile file;
    temp.OpenIn(file);
    for (const PassReading reading : {PassReading{PassReading::blocks}, PassReading{PassReading::regions, 3000},
                                      PassReading{PassReading::regions, 4096}, PassReading{PassReading::regions, 8192}}) {
        SCOPED_TRACE(reading.nRegionBytes);
        FileStreams streams = FindFileStreams(file, FileKindSystem, 0);
        ASSERT_TRUE(RunWholeFilePass(file, FileKindSystem, 0, streams, {}, nullptr, reading));
        EXPECT_EQ(streams.disc.packs.nPacks, 11);
        int nAudio = 0;
        for (const StreamEntry& e : streams.streams) {
            if (e.nStreamId != 0xC0) continue;
            ++nAudio;
            EXPECT_EQ(e.figures.nPackets, 10);
            EXPECT_EQ(e.figures.nPayloadBytes, 10 * 5999);
        }
        EXPECT_EQ(nAudio, 1);
    }
}

TEST(WholeFilePass, ReportsProgressAndStopsWhenCancelled) {
    std::vector<uint64_t> v;
    for (uint64_t i = 0; i < 50000; ++i) v.push_back(i * 3600);  // about 6.4 MiB: three regions, seven blocks
    const Bytes b = ProgramStream(v);
    TempFile temp(b);
    CFile file;
    temp.OpenIn(file);
    for (const PassReading::Mode mode : {PassReading::blocks, PassReading::regions}) {
        SCOPED_TRACE(mode);
        FileStreams streams = FindFileStreams(file, FileKindSystem, 0);
        uint64_t nLast = 0, nCalls = 0;
        EXPECT_TRUE(RunWholeFilePass(
            file, FileKindSystem, 0, streams,
            [&](uint64_t nDone, uint64_t nTotal) {
                EXPECT_EQ(nTotal, b.size());
                EXPECT_GE(nDone, nLast);
                nLast = nDone;
                ++nCalls;
            },
            nullptr, {mode}));
        EXPECT_EQ(nLast, b.size());
        EXPECT_GE(nCalls, 3u);
        EXPECT_EQ(streams.streams[0].figures.nPackets, 50000);

        FileStreams cancelled = FindFileStreams(file, FileKindSystem, 0);
        std::atomic<bool> bCancel{false};
        int nBlocks = 0;
        EXPECT_FALSE(RunWholeFilePass(
            file, FileKindSystem, 0, cancelled,
            [&](uint64_t, uint64_t) {
                if (++nBlocks == 1) bCancel = true;
            },
            &bCancel, {mode}));
        EXPECT_EQ(nBlocks, 1);
        EXPECT_FALSE(cancelled.streams[0].figures.bCounted);
        EXPECT_FALSE(cancelled.figures.bCounted);
    }
}

TEST(WholeFilePass, AFileThatShrinksWhileReadEndsThePassWithAMessage) {
    // Cut after the first block or region: at a page of the next (the
    // mapped read faults, here or on the thread that reads ahead), inside
    // the last page (the rest of the page reads as zeros; only the length
    // tells), and to nothing.
    std::vector<uint64_t> v;
    for (uint64_t i = 0; i < 50000; ++i) v.push_back(i * 3600);
    const Bytes b = ProgramStream(v);
    for (const PassReading::Mode mode : {PassReading::blocks, PassReading::regions}) {
        const size_t nFirst = mode == PassReading::blocks ? kPassBlockBytes : kPassRegionBytes;
        for (const size_t nNewSize : {nFirst + 5 * 4096, nFirst / 2, b.size() - 10, size_t{0}}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(nNewSize));
            TempFile temp(b);
            CFile file;
            temp.OpenIn(file);
            FileStreams streams = FindFileStreams(file, FileKindSystem, 0);
            int nBlocks = 0;
            EXPECT_FALSE(RunWholeFilePass(
                file, FileKindSystem, 0, streams,
                [&](uint64_t, uint64_t) {
                    if (++nBlocks == 1) {
                        ASSERT_EQ(truncate(temp.Path().c_str(), static_cast<off_t>(nNewSize)), 0);
                    }
                },
                nullptr, {mode}));
            EXPECT_EQ(streams.figures.strPassError, "The file shrank while it was read.");
            EXPECT_FALSE(streams.streams[0].figures.bCounted);
        }
    }
}

}  // namespace
