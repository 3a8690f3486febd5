// SPDX-License-Identifier: MIT
#include "WholeFilePass.h"

#include "CFile.h"
#include "CdxaSectors.h"
#include "GuardedCopy.h"
#include "PrefixList.h"
#include "scan/AudioFrames.h"
#include "scan/PassChunks.h"
#include "scan/PassSink.h"
#include "Processors.h"
#include "scan/RegionReader.h"
#include "scan/QuickReading.h"
#include "scan/ScanStreams.h"
#include "scan/Timestamp.h"
#include "scan/TransportWalk.h"
#include "scan/VideoPictures.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

void Fill(StreamEntry& e, StreamCount& c, bool bPackets, int64_t nEnd) {
    StreamFigures& f = e.figures;
    f.bCounted = true;
    f.nPackets = bPackets ? c.nPackets : -1;
    f.nPayloadBytes = c.nPayloadBytes;
    f.nBreakCount = c.nBreaks;
    f.breaks = c.breaks;
    int64_t nDuration = -1;
    if (c.bPts) nDuration = TicksToMicroseconds(c.nPiecesTicks + TimestampDelta(c.nPieceFirst, c.nPieceMax) +
                                                (c.nBreaks + 1) * FrameTicks(e));
    if (c.audio) {
        c.audio->Finish();
        const AudioFrameCounter& a = *c.audio;
        f.nFrameCount = a.Frames();
        f.strFrameCountFrom = "count";
        if (a.Frames() > 0) {
            nDuration = a.DurationUs();
            f.nAverageBitRate = a.AverageBitRate();
            f.nPeakBitRate = a.PeakBitRate();
            f.strBitRateMode = a.Variable() ? "variable" : "constant";
        }
    } else if (c.video) {
        c.video->SetFileOffset(bPackets ? nEnd : 0);
        c.video->Finish(c.bCut);
        const VideoPictureCounter& v = *c.video;
        f.nFrameCount = v.Frames();
        f.strFrameCountFrom = "count";
        f.nPictures = v.Pictures();
        f.nFieldPictures = v.FieldPictures();
        if (v.DurationUs() >= 0 && v.Pictures() > 0) {
            nDuration = v.DurationUs();
            f.nAverageBitRate = v.AverageBitRate();
            f.nPeakBitRate = v.PeakBitRate();
        }
        f.bGop = v.HasGop();
        if (f.bGop) f.gop = v.Gop();
        f.strTimeCode = v.TimeCode();
    } else if (nDuration > 0) {
        f.nAverageBitRate = (c.nPayloadBytes * 8 * 1000000 + nDuration / 2) / nDuration;
    }
    if (nDuration >= 0) {
        f.nDurationUs = nDuration;
        f.strNoDuration.clear();
    }
}

}  // namespace

namespace {

// The walk of p[nFrom, n), which begins at file offset nBase, with the
// prefix list of p[0, n); run under GuardedRun when p is a mapping.
struct BlockWalk {
    FileKind kind;
    unsigned nPacketSize;
    PassSink* pSink;
    PrefixList* pPrefixes;
    const unsigned char* p;
    size_t n;
    size_t nFrom;
    int64_t nBase;
    bool bFinal;
    size_t nUsed;

    static void Run(void* pContext) {
        auto& w = *static_cast<BlockWalk*>(pContext);
        PassSink& sink = *w.pSink;
        w.nUsed = w.n;
        if (w.kind == FileKindSystem) {
            w.nUsed = WalkProgramPacketsIn(w.p, w.n, w.nFrom, w.nBase, w.bFinal, sink, *w.pPrefixes);
        } else if (w.kind == FileKindTransport) {
            w.nUsed = WalkTransportPacketsIn(w.p, w.n, w.nFrom, w.nBase, w.nPacketSize, w.bFinal, sink, *w.pPrefixes);
        } else if (!sink.m_v.empty() && w.nFrom < w.n) {
            StreamCount& c = sink.m_v[0];
            const unsigned char* p = w.p + w.nFrom;
            const size_t n = w.n - w.nFrom;
            c.nPayloadBytes += static_cast<int64_t>(n);
            if (c.audio) c.audio->Feed(p, n);
            if (c.video) {
                PrefixList& list = *w.pPrefixes;
                if (list.Data() == w.p && list.ListedWhole()) {
                    const auto nAt = static_cast<uint32_t>(w.nFrom);
                    const PrefixList::Span s = list.Within(nAt, static_cast<uint32_t>(w.n));
                    c.video->Feed(p, n, s.pPos, s.nCount, nAt);
                } else {
                    c.video->Feed(p, n);
                }
            }
        }
    }
};

// On one processor: each block is the kPassBlockBytes from the first byte
// the last walk left (a packet that the block's end cut), mapped; read into
// a buffer when the file cannot be mapped.
PassEnd WalkBlocks(CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nFrom, uint64_t nSize,
                   PassSink& sink, const PassProgress& progress, const std::atomic<bool>* pCancel) {
    PrefixList prefixes;
    std::vector<unsigned char> ab;
    uint64_t nAt = nFrom;
    while (true) {
        if (pCancel && pCancel->load(std::memory_order_relaxed)) return PassEnd::cancelled;
        const auto nWant = static_cast<uint32_t>(std::min<uint64_t>(kPassBlockBytes, nAt < nSize ? nSize - nAt : 0));
        BlockWalk w{kind, nPacketSize, &sink, &prefixes, nullptr, nWant, 0, static_cast<int64_t>(nAt),
                    nAt + nWant >= nSize, 0};
        if (nWant > 0 && ab.empty()) w.p = file.MapBlock(nAt, nWant);
        if (w.p != nullptr) {
            prefixes.Reset(w.p, w.n);
            if (!GuardedRun(w.p, w.n, BlockWalk::Run, &w)) return PassEnd::shrank;
        } else {
            if (ab.empty()) ab.resize(kPassBlockBytes);
            file.Seek(static_cast<int64_t>(nAt), CFile::begin);
            w.n = file.ReadThrough(ab.data(), nWant);
            w.p = ab.data();
            if (w.n < nWant) return PassEnd::shrank;
            prefixes.Reset(w.p, w.n);
            BlockWalk::Run(&w);
        }
        size_t nKept = w.n - w.nUsed;
        if (nKept >= kPassBlockBytes / 2) nKept = 0;  // no packet is that long: pass over the bytes
        if (progress) progress(nAt + w.n, nSize);
        if (w.bFinal) return PassEnd::done;
        nAt += w.n - nKept;
    }
}

// A packet is 65541 bytes at the most: what a walk leaves at a region's end
// is less, and the head of the next region put behind it completes it.
constexpr size_t kStitchBytes = size_t{1} << 17;
// What is taken first: a transport packet, a DVD or Video CD pack.
constexpr size_t kStitchFirst = 4096;

// n bytes of the region from its start to pTo; false when the file no
// longer holds them.
bool CopyFromRegion(unsigned char* pTo, const PassRegion& r, size_t nAt, size_t n) {
    if (!r.bMapped) {
        std::memcpy(pTo, r.p + nAt, n);
        return true;
    }
    return GuardedCopy(pTo, r.p + nAt, n) == n;
}

// On more than one processor: the regions of the file, each mapped and its
// prefixes listed on the reader's thread while the one before is walked
// here. A packet that a region's end cuts is walked in a short buffer of
// its own: its bytes in the region, then the head of the next region.
PassEnd WalkRegions(CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nFrom, uint64_t nSize,
                    size_t nRegion, PassSink& sink, const PassProgress& progress, const std::atomic<bool>* pCancel) {
    file.ReleaseMappings();
    const bool bList = kind == FileKindSystem || kind == FileKindTransport || (!sink.m_v.empty() && sink.m_v[0].video);
    RegionReader reader(file, nFrom, nSize, nRegion, bList);
    if (!reader.Started()) return WalkBlocks(file, kind, nPacketSize, nFrom, nSize, sink, progress, pCancel);
    std::vector<unsigned char> stitch;
    PrefixList stitchPrefixes;
    size_t nKept = 0;  // the bytes at stitch that the last region's walk left
    bool bFirst = true;
    while (PassRegion* r = reader.Next()) {
        if (pCancel && pCancel->load(std::memory_order_relaxed)) return PassEnd::cancelled;
        if (r->bShrank) return PassEnd::shrank;
        const bool bFinal = r->nStart + r->n >= nSize;
        size_t nAt = bFirst ? static_cast<size_t>(nFrom - r->nStart) : 0;
        bFirst = false;
        if (nKept > 0) {
            // The cut packet's rest lies in the region's first few KiB but
            // for a long packet: where they do not hold it, the walk stops on
            // it, the bytes before it are dropped, and more is taken.
            size_t nTake = std::min(r->n, kStitchFirst);
            BlockWalk w{};
            bool bWhole = false;
            for (;;) {
                stitch.resize(nKept + nTake);
                if (!CopyFromRegion(stitch.data() + nKept, *r, 0, nTake)) return PassEnd::shrank;
                bWhole = nTake == r->n && bFinal;
                stitchPrefixes.Reset(stitch.data(), stitch.size());
                w = BlockWalk{kind, nPacketSize, &sink, &stitchPrefixes, stitch.data(), stitch.size(), 0,
                              static_cast<int64_t>(r->nStart - nKept), bWhole, 0};
                BlockWalk::Run(&w);
                const size_t nMost = std::min(r->n, kStitchBytes);
                if (bWhole || w.nUsed >= nKept || nTake == nMost) break;
                nKept -= w.nUsed;
                std::memmove(stitch.data(), stitch.data() + w.nUsed, nKept);
                nTake = nMost;
            }
            if (!bWhole && w.nUsed < nKept && nTake == r->n) {
                // A packet longer than the bytes kept and this whole region
                // (regions smaller than a packet): the region joins them.
                nKept = stitch.size() - w.nUsed;
                std::memmove(stitch.data(), stitch.data() + w.nUsed, nKept);
                stitch.resize(nKept);
                if (progress) progress(r->nStart + r->n, nSize);
                continue;
            }
            nAt = bWhole ? r->n : w.nUsed > nKept ? w.nUsed - nKept : 0;
            nKept = 0;
        }
        if (nAt < r->n || bFinal) {
            BlockWalk w{kind, nPacketSize, &sink, &r->prefixes, r->p, r->n, nAt, static_cast<int64_t>(r->nStart),
                        bFinal, 0};
            if (nAt >= r->n) w.nUsed = r->n;  // the stitch took the whole of the last region
            else if (!r->bMapped) BlockWalk::Run(&w);
            else if (!GuardedRun(r->p, r->n, BlockWalk::Run, &w)) return PassEnd::shrank;
            nKept = r->n - w.nUsed;
            if (nKept >= kStitchBytes) nKept = 0;  // no packet is that long: pass over the bytes
            stitch.resize(nKept);
            if (nKept > 0 && !CopyFromRegion(stitch.data(), *r, w.nUsed, nKept)) return PassEnd::shrank;
        }
        if (progress) progress(r->nStart + r->n, nSize);
        if (bFinal) break;
    }
    return PassEnd::done;
}

}  // namespace

bool RunWholeFilePass(CFile& file, FileKind kind, int64_t nStart, FileStreams& streams, const PassProgress& progress,
                      const std::atomic<bool>* pCancel, const PassReading& reading) {
    if (kind == FileKindNotMpeg) return false;
    const uint64_t nSize = file.GetLength();
    const unsigned nPacketSize = kind == FileKindTransport ? FilePacketSize(file) : 0;
    const bool bPackets = kind == FileKindSystem || kind == FileKindTransport;
    if (kind == FileKindTransport && nPacketSize == 0) return false;
    const uint64_t nFrom = bPackets ? 0 : static_cast<uint64_t>(std::max<int64_t>(nStart, 0));
    PassSink sink(streams);
    // A file of one region has nothing to read ahead of the walk.
    const size_t nRegion = std::max<size_t>(reading.nRegionBytes, 1);
    const bool bRegions = reading.mode == PassReading::automatic
                              ? MoreThanOneProcessor() && nSize > nFrom + nRegion
                              : reading.mode == PassReading::regions;
    const bool bChunks = bPackets && (reading.mode == PassReading::automatic
                                          ? MoreThanOneProcessor() && nSize >= 4 * uint64_t{reading.nChunkBytes}
                                          : reading.mode == PassReading::chunks);
    PassEnd end = PassEnd::done;
    if (!bChunks || !WalkChunks(file, kind, nPacketSize, nSize, {reading.nChunkBytes, reading.nPieceBytes}, sink,
                                progress, pCancel, end))
        end = bRegions ? WalkRegions(file, kind, nPacketSize, nFrom, nSize, nRegion, sink, progress, pCancel)
                       : WalkBlocks(file, kind, nPacketSize, nFrom, nSize, sink, progress, pCancel);
    file.UnmapBlock();
    if (end == PassEnd::cancelled) return false;
    const bool bShrank = end == PassEnd::shrank;
    // A file cut inside its last page reads as zeros there, not as a fault.
    if (bShrank || file.GetLength() < nSize) {
        streams.figures.strPassError = "The file shrank while it was read.";
        return false;
    }
    const auto nEnd = static_cast<int64_t>(nSize);
    for (size_t i = 0; i < streams.streams.size(); ++i) Fill(streams.streams[i], sink.m_v[i], bPackets, nEnd);
    DiscFigures& disc = streams.disc;
    disc = {};
    disc.bCounted = true;
    if (kind == FileKindSystem) disc.packs = sink.Packs();
    for (const StreamCount& c : sink.m_v)
        if (c.video) {
            disc.vbv = c.video->Vbv();
            disc.gops = c.video->GopRates();
            disc.seconds = c.video->SecondRates();
            break;
        }
    streams.figures.strNoDuration.clear();
    SumFileFigures(nSize, streams);
    streams.figures.bCounted = true;
    return true;
}
