// SPDX-License-Identifier: MIT
// The whole-file pass gives the same report however it reads the file: in
// blocks on one thread, or in regions read ahead on a second, of the
// default size or of one or two pages, where nearly every packet, start
// code and audio frame of a fixture straddles two regions; regions of 3000
// bytes are mapped and read into a buffer by turns (a mapping starts on a
// page); a transport stream in chunks walked on threads of their own.
#include "CFile.h"
#include "DiscReport.h"
#include "FileKind.h"
#include "InfoReport.h"
#include "PartPool.h"
#include "container/StreamList.h"
#include "scan/WholeFilePass.h"
#include "TransportPacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ReportText(const std::string& strPath, PassReading reading) {
    ReportOptions options;
    options.bCount = true;
    options.bCheck = true;
    options.bRates = true;
    options.passReading = reading;
    const FileReport report = ReportFile(strPath, nullptr, options);
    return report.json.dump(1) + "\n" + report.strError + "\n" + RatesCsvRows("f", report.disc, RateSpan::Second) +
           RatesCsvRows("f", report.disc, RateSpan::Gop);
}

TEST(PassReading, EveryFixtureGivesTheSameReportInBlocksAndInRegionsOfAnySize) {
    std::vector<std::string> vFiles;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ORVANE_FIXTURES)) {
        const std::string strExt = e.path().extension().string();
        if (e.is_regular_file() && strExt != ".tsv" && strExt != ".json" && strExt != ".txt" && strExt != ".sh")
            vFiles.push_back(e.path().string());
    }
    std::sort(vFiles.begin(), vFiles.end());
    ASSERT_GE(vFiles.size(), 50u);
    for (const std::string& strPath : vFiles) {
        SCOPED_TRACE(strPath);
        const std::string strBlocks = ReportText(strPath, {PassReading::blocks});
        for (const size_t nRegion : {size_t{3000}, size_t{4096}, size_t{8192}, kPassRegionBytes})
            EXPECT_EQ(ReportText(strPath, {PassReading::regions, nRegion}), strBlocks) << nRegion;
        // A transport stream in chunks of a few packets to a few hundred,
        // read in pieces of four to twenty: nearly every chunk joins the one
        // before inside a PES packet, many inside a start code.
        for (const auto& [nChunk, nPiece] : {std::pair<size_t, size_t>{900, 900}, {4096, 1000}, {6000, 4096},
                                             {65536, 3760}, {kPassChunkBytes, kPassPieceBytes}}) {
            PassReading chunks{PassReading::chunks};
            chunks.nChunkBytes = nChunk;
            chunks.nPieceBytes = nPiece;
            EXPECT_EQ(ReportText(strPath, chunks), strBlocks) << nChunk << "/" << nPiece;
        }
    }
}

// A transport stream of one MPEG-2 video stream (an elementary stream of
// the fixtures in PES packets of 4000 bytes) whose packets end inside each
// start code but slices (but for a PES packet's first), 1 to 15 bytes into
// it by turns: across its prefix, or across the header bytes behind it.
std::string VideoTransportStream(const std::string& strElementary) {
    std::ifstream in(std::string(ORVANE_FIXTURES) + "/" + strElementary, std::ios::binary);
    const std::string es((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto section = [](std::string t) {  // from table_id on, without the CRC
        const size_t nLength = t.size() + 4 - 3;
        t[1] = static_cast<char>(0xB0 | (nLength >> 8));
        t[2] = static_cast<char>(nLength & 0xFF);
        const uint32_t nCrc = SectionCrc32(reinterpret_cast<const unsigned char*>(t.data()), t.size());
        for (int k = 3; k >= 0; --k) t += static_cast<char>((nCrc >> (8 * k)) & 0xFF);
        return t;
    };
    int nCounter = 0;
    const auto packet = [&nCounter](int nPid, bool bStart, const std::string& strPayload) {
        // The payload after an adaptation field of stuffing that fills the rest.
        std::string p(4, '\0');
        p[0] = 0x47;
        p[1] = static_cast<char>((bStart ? 0x40 : 0) | (nPid >> 8));
        p[2] = static_cast<char>(nPid & 0xFF);
        const size_t nStuff = 184 - strPayload.size();
        p[3] = static_cast<char>((nStuff > 0 ? 0x30 : 0x10) | (nCounter++ & 0x0F));
        if (nStuff > 0) {
            p += static_cast<char>(nStuff - 1);
            if (nStuff > 1) p += '\0' + std::string(nStuff - 2, '\xFF');
        }
        return p + strPayload;
    };
    const std::string h("\x00\xB0\x00\x00\x01\xC1\x00\x00\x00\x01\xE1\x00", 12);
    std::string ts = packet(0, true, std::string(1, '\0') + section(h) + std::string(183 - 16, '\xFF'));
    const std::string m = std::string("\x02\xB0\x00\x00\x01\xC1\x00\x00\xE1\x01\xF0\x00\x02\xE1\x01\xF0\x00", 17);
    ts += packet(0x100, true, std::string(1, '\0') + section(m) + std::string(183 - 22, '\xFF'));
    size_t nTurn = 0;
    for (size_t nAt = 0; nAt < es.size(); nAt += 4000) {
        const std::string pes = std::string("\x00\x00\x01\xE0\x00\x00\x80\x00\x00", 9) + es.substr(nAt, 4000);
        std::vector<size_t> codes;
        for (size_t i = pes.find(std::string("\0\0\1", 3), 9); i != std::string::npos && i + 3 < pes.size();
             i = pes.find(std::string("\0\0\1", 3), i + 1))
            if (const auto c = static_cast<unsigned char>(pes[i + 3]); c == 0 || c > 0xAF) codes.push_back(i);
        for (size_t k = 0; k < pes.size(); ++nTurn) {
            size_t n = std::min<size_t>(pes.size() - k, 184);
            for (const size_t c : codes)
                if (const size_t nCut = c + 1 + nTurn % 15; k > 0 && nCut > k && nCut < k + n) {
                    n = nCut - k;
                    break;
                }
            ts += packet(0x101, k == 0, pes.substr(k, n));
            k += n;
        }
    }
    return ts;
}

// Chunks that begin at every packet of a transport stream in turn (the
// chunk's size the packet's multiple): its video's start codes that lie
// across two packets, or whose header bytes do, meet a join in some run.
TEST(PassReading, ChunksJoinedAtEveryPacketGiveTheSameReport) {
    char szPath[] = "/tmp/orvane-chunks-XXXXXX";
    const int fd = mkstemp(szPath);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string strMade = szPath;
    for (const std::string& strPath : {std::string(ORVANE_FIXTURES) + "/ts-mpeg2-ac3-lang.ts", strMade}) {
        if (strPath == strMade) std::ofstream(strMade, std::ios::binary) << VideoTransportStream("video-mpeg2-100fps.m2v");
        SCOPED_TRACE(strPath);
        const std::string strBlocks = ReportText(strPath, {PassReading::blocks});
        // The video is counted: a picture count, not null, for some stream.
        bool bPictures = false;
        for (size_t i = 0; (i = strBlocks.find("\"pictures\": ", i)) != std::string::npos; ++i)
            bPictures = bPictures || std::isdigit(static_cast<unsigned char>(strBlocks[i + 12]));
        ASSERT_TRUE(bPictures);
        const size_t nPackets = std::filesystem::file_size(strPath) / 188;
        for (size_t k = 5; k < nPackets; ++k) {
            PassReading chunks{PassReading::chunks};
            chunks.nChunkBytes = 188 * k;
            chunks.nPieceBytes = 4096;
            ASSERT_EQ(ReportText(strPath, chunks), strBlocks) << k;
        }
    }
    std::filesystem::remove(strMade);
}

// The pass in chunks reports its progress chunk by chunk, stops when
// cancelled, and ends with the message when the file shrinks after the
// first chunk: inside the chunks the threads read next, inside the first,
// inside the last packet, to nothing.
TEST(PassReading, ChunksReportProgressStopWhenCancelledAndSeeTheFileShrink) {
    if (PartThreads() < 2) GTEST_SKIP() << "fewer than three processors: the pass reads no chunks";
    const std::string ts = VideoTransportStream("video-mpeg2-100fps.m2v");
    const std::string strPath = "/tmp/orvane-chunk-pass-" + std::to_string(getpid());
    PassReading chunks{PassReading::chunks};
    chunks.nChunkBytes = 2048;
    chunks.nPieceBytes = 1000;
    const auto open = [&](CFile& file) {
        std::ofstream(strPath, std::ios::binary | std::ios::trunc) << ts;
        CFileError error;
        return file.Open(strPath.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error);
    };
    {
        CFile file;
        ASSERT_TRUE(open(file));
        FileStreams blocks = FindFileStreams(file, FileKindTransport, 0);
        ASSERT_TRUE(RunWholeFilePass(file, FileKindTransport, 0, blocks, {}, nullptr, {PassReading::blocks}));
        FileStreams streams = FindFileStreams(file, FileKindTransport, 0);
        uint64_t nLast = 0, nCalls = 0;
        EXPECT_TRUE(RunWholeFilePass(
            file, FileKindTransport, 0, streams,
            [&](uint64_t nDone, uint64_t nTotal) {
                EXPECT_EQ(nTotal, ts.size());
                EXPECT_GE(nDone, nLast);
                nLast = nDone;
                ++nCalls;
            },
            nullptr, chunks));
        EXPECT_EQ(nLast, ts.size());
        EXPECT_GE(nCalls, 3u);
        ASSERT_EQ(streams.streams.size(), blocks.streams.size());
        EXPECT_EQ(streams.streams[0].figures.nPictures, blocks.streams[0].figures.nPictures);
        EXPECT_GT(streams.streams[0].figures.nPictures, 0);

        FileStreams cancelled = FindFileStreams(file, FileKindTransport, 0);
        std::atomic<bool> bCancel{false};
        int nChunks = 0;
        EXPECT_FALSE(RunWholeFilePass(
            file, FileKindTransport, 0, cancelled,
            [&](uint64_t, uint64_t) {
                if (++nChunks == 1) bCancel = true;
            },
            &bCancel, chunks));
        EXPECT_EQ(nChunks, 1);
        EXPECT_FALSE(cancelled.figures.bCounted);
    }
    for (const size_t nNewSize : {size_t{9000}, size_t{1500}, ts.size() - 10, size_t{0}}) {
        SCOPED_TRACE(nNewSize);
        CFile file;
        ASSERT_TRUE(open(file));
        FileStreams streams = FindFileStreams(file, FileKindTransport, 0);
        int nChunks = 0;
        EXPECT_FALSE(RunWholeFilePass(
            file, FileKindTransport, 0, streams,
            [&](uint64_t, uint64_t) {
                if (++nChunks == 1) {
                    ASSERT_EQ(truncate(strPath.c_str(), static_cast<off_t>(nNewSize)), 0);
                }
            },
            nullptr, chunks));
        EXPECT_EQ(streams.figures.strPassError, "The file shrank while it was read.");
    }
    std::filesystem::remove(strPath);
}

}  // namespace
