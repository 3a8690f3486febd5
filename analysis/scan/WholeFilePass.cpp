// SPDX-License-Identifier: MIT
#include "WholeFilePass.h"

#include "CFile.h"
#include "GuardedCopy.h"
#include "scan/AudioFrames.h"
#include "scan/QuickReading.h"
#include "scan/ScanStreams.h"
#include "scan/Timestamp.h"
#include "scan/VideoPictures.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct StreamCount {
    int64_t nPackets = 0;
    int64_t nPayloadBytes = 0;
    bool bPts = false;
    uint64_t nLastPts = 0;
    uint64_t nPieceFirst = 0, nPieceMax = 0;  // the piece since the last break
    int64_t nPiecesTicks = 0;                 // the pieces before it
    int64_t nBreaks = 0;
    std::vector<TimestampBreak> breaks;
    bool bStarted = false;  // its first PES header was met
    bool bCut = false;      // its last packet was cut short by the end of the file
    std::unique_ptr<AudioFrameCounter> audio;
    std::unique_ptr<VideoPictureCounter> video;
};

class PassSink final : public PacketSink {
public:
    explicit PassSink(const FileStreams& streams) : m_streams(streams), m_v(streams.streams.size()) {
        for (size_t i = 0; i < m_v.size(); ++i) {
            const StreamEntry& e = streams.streams[i];
            if (e.nFormat == StreamFormat::MpegAudio) m_v[i].audio = std::make_unique<AudioFrameCounter>();
            if (e.nFormat == StreamFormat::MpegVideo) m_v[i].video = std::make_unique<VideoPictureCounter>();
        }
    }
    void OnPacket(const WalkedPacket& packet) override {
        // Packets come in runs of one stream: the last one's index first.
        const bool bSame = packet.nPid >= 0 ? packet.nPid == m_nLastPid
                                            : packet.nStreamId == m_nLastId && packet.nSubStreamId == m_nLastSub;
        if (!bSame) {
            m_nLastIndex = FindWalkedStream(m_streams, packet);
            m_nLastPid = packet.nPid, m_nLastId = packet.nStreamId, m_nLastSub = packet.nSubStreamId;
        }
        const int i = m_nLastIndex;
        if (i < 0) return;
        StreamCount& c = m_v[static_cast<size_t>(i)];
        const StreamEntry& e = m_streams.streams[static_cast<size_t>(i)];
        if (packet.bCut) {
            c.bCut = true;
            return;
        }
        // A transport stream cut at any byte: what comes before a stream's
        // first PES header is the tail of a packet whose start is lost.
        if (!packet.bUnitStart && !c.bStarted) return;
        c.bStarted = true;
        if (packet.bUnitStart) ++c.nPackets;
        c.nPayloadBytes += static_cast<int64_t>(packet.nPayload);
        if (packet.bPts) Stamp(c, e, packet);
        if (c.audio) c.audio->Feed(packet.pPayload, packet.nPayload);
        if (c.video) c.video->Feed(packet.pPayload, packet.nPayload);
    }
    void OnClock(int64_t, uint64_t, int) override {}

    const FileStreams& m_streams;
    std::vector<StreamCount> m_v;

private:
    int m_nLastPid = -2, m_nLastId = -2, m_nLastSub = -2, m_nLastIndex = -1;
    static void Stamp(StreamCount& c, const StreamEntry& e, const WalkedPacket& packet) {
        const uint64_t n = packet.nPts;
        if (!c.bPts) {
            c.bPts = true;
            c.nLastPts = c.nPieceFirst = c.nPieceMax = n;
            return;
        }
        const int64_t d = TimestampDelta(c.nLastPts, n);
        const bool bSteady = e.nKind == StreamKind::Video || e.nKind == StreamKind::Audio;
        if (bSteady && (d > kBreakTicks || d < -kBreakTicks)) {
            if (c.breaks.size() < kMaxListedBreaks) c.breaks.push_back({packet.nOffset, c.nLastPts, n});
            ++c.nBreaks;
            c.nPiecesTicks += TimestampDelta(c.nPieceFirst, c.nPieceMax);
            c.nPieceFirst = c.nPieceMax = n;
        } else {
            if (TimestampDelta(c.nPieceFirst, n) < 0) c.nPieceFirst = n;
            if (TimestampDelta(c.nPieceMax, n) > 0) c.nPieceMax = n;
        }
        c.nLastPts = n;
    }
};

void Fill(StreamEntry& e, StreamCount& c, bool bPackets) {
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

// One block's walk, run under GuardedRun when the block is mapped.
struct BlockWalk {
    FileKind kind;
    unsigned nPacketSize;
    PassSink* pSink;
    const unsigned char* p;
    size_t n;
    int64_t nBase;
    bool bFinal;
    size_t nUsed;

    static void Run(void* pContext) {
        auto& w = *static_cast<BlockWalk*>(pContext);
        PassSink& sink = *w.pSink;
        w.nUsed = w.n;
        if (w.kind == FileKindSystem) w.nUsed = WalkProgramPackets(w.p, w.n, w.nBase, w.bFinal, sink);
        else if (w.kind == FileKindTransport)
            w.nUsed = WalkTransportPackets(w.p, w.n, w.nBase, w.nPacketSize, w.bFinal, sink);
        else if (!sink.m_v.empty()) {
            StreamCount& c = sink.m_v[0];
            c.nPayloadBytes += static_cast<int64_t>(w.n);
            if (c.audio) c.audio->Feed(w.p, w.n);
            if (c.video) c.video->Feed(w.p, w.n);
        }
    }
};

}  // namespace

bool RunWholeFilePass(CFile& file, FileKind kind, int64_t nStart, FileStreams& streams, const PassProgress& progress,
                      const std::atomic<bool>* pCancel) {
    if (kind == FileKindNotMpeg) return false;
    const uint64_t nSize = file.GetLength();
    const unsigned nPacketSize = kind == FileKindTransport ? FilePacketSize(file) : 0;
    const bool bPackets = kind == FileKindSystem || kind == FileKindTransport;
    if (kind == FileKindTransport && nPacketSize == 0) return false;
    const uint64_t nFrom = bPackets ? 0 : static_cast<uint64_t>(std::max<int64_t>(nStart, 0));
    PassSink sink(streams);
    // Each block is the kPassBlockBytes from the first byte the last walk
    // left (a packet that the block's end cut), mapped; read into ab only
    // when the file cannot be mapped.
    std::vector<unsigned char> ab;
    bool bShrank = false;
    uint64_t nAt = nFrom;
    while (true) {
        if (pCancel && pCancel->load(std::memory_order_relaxed)) {
            file.UnmapBlock();
            return false;
        }
        const auto nWant = static_cast<uint32_t>(std::min<uint64_t>(kPassBlockBytes, nAt < nSize ? nSize - nAt : 0));
        BlockWalk w{kind, nPacketSize, &sink, nullptr, nWant, static_cast<int64_t>(nAt), nAt + nWant >= nSize, 0};
        if (nWant > 0 && ab.empty()) w.p = file.MapBlock(nAt, nWant);
        if (w.p != nullptr) {
            if (!GuardedRun(w.p, w.n, BlockWalk::Run, &w)) bShrank = true;
        } else {
            if (ab.empty()) ab.resize(kPassBlockBytes);
            file.Seek(static_cast<int64_t>(nAt), CFile::begin);
            w.n = file.ReadThrough(ab.data(), nWant);
            w.p = ab.data();
            if (w.n < nWant) bShrank = true;
            else BlockWalk::Run(&w);
        }
        if (bShrank) break;
        size_t nKept = w.n - w.nUsed;
        if (nKept >= kPassBlockBytes / 2) nKept = 0;  // no packet is that long: pass over the bytes
        if (progress) progress(nAt + w.n, nSize);
        if (w.bFinal) break;
        nAt += w.n - nKept;
    }
    file.UnmapBlock();
    // A file cut inside its last page reads as zeros there, not as a fault.
    if (bShrank || file.GetLength() < nSize) {
        streams.figures.strPassError = "The file shrank while it was read.";
        return false;
    }
    for (size_t i = 0; i < streams.streams.size(); ++i) Fill(streams.streams[i], sink.m_v[i], bPackets);
    streams.figures.strNoDuration.clear();
    SumFileFigures(nSize, streams);
    streams.figures.bCounted = true;
    return true;
}
