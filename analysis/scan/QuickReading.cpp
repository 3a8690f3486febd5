// SPDX-License-Identifier: MIT
#include "QuickReading.h"

#include "CFile.h"
#include "GuardedCopy.h"
#include "scan/AudioFrames.h"
#include "scan/ScanStreams.h"
#include "scan/Timestamp.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One end of the file: per stream its earliest and latest time stamp, and
// whether a time stamp jumped there.
struct EndStamps {
    bool bAny = false;
    uint64_t nFirst = 0, nMin = 0, nMax = 0, nLast = 0;
    bool bJump = false;
    int64_t nBytesFromMax = 0;  // payload from the packet with the latest time stamp on
};

class EndSink final : public PacketSink {
public:
    explicit EndSink(const FileStreams& s) : m_streams(s), m_v(s.streams.size()), m_vClock(s.streams.size()) {}
    void OnPacket(const WalkedPacket& packet) override {
        const int i = FindWalkedStream(m_streams, packet);
        if (i < 0 || packet.bCut) return;
        EndStamps& e = m_v[static_cast<size_t>(i)];
        if (packet.bPts) Note(e, packet.nPts);
        else if (m_bClock) Note(m_vClock[static_cast<size_t>(i)], m_nClock);
        e.nBytesFromMax += static_cast<int64_t>(packet.nPayload);
    }
    void OnClock(int64_t, uint64_t nBase, int nPid) override {
        if (m_nClockPid == -2) m_nClockPid = nPid;
        if (nPid != m_nClockPid) return;
        m_bClock = true;
        m_nClock = nBase;
        Note(m_clock, nBase);
    }
    const FileStreams& m_streams;
    std::vector<EndStamps> m_v, m_vClock;
    EndStamps m_clock;

private:
    static void Note(EndStamps& e, uint64_t n) {
        if (!e.bAny) {
            e.bAny = true;
            e.nFirst = e.nMin = e.nMax = e.nLast = n;
            return;
        }
        const int64_t d = TimestampDelta(e.nLast, n);
        // Pictures in coded order step back by a few frames; a second or more is a jump.
        if (d > kBreakTicks || d < -kBreakTicks) e.bJump = true;
        if (TimestampDelta(e.nMin, n) < 0) e.nMin = n;
        if (TimestampDelta(e.nMax, n) > 0) {
            e.nMax = n;
            e.nBytesFromMax = 0;
        }
        e.nLast = n;
    }
    bool m_bClock = false;
    uint64_t m_nClock = 0;
    int m_nClockPid = -2;
};

// The packets of one end, p[0, n) from file offset nFrom.
void WalkEndBytes(FileKind kind, unsigned nPacketSize, const unsigned char* p, size_t n, uint64_t nFrom,
                  EndSink& sink) {
    if (kind == FileKindTransport) {
        // The first packet start at the end: a sync byte that two more follow.
        size_t i = 0;
        const size_t nSync = nPacketSize == 192 ? 4 : 0;
        if (nFrom > 0)
            while (i + nSync + 2 * nPacketSize < n &&
                   !(p[i + nSync] == 0x47 && p[i + nSync + nPacketSize] == 0x47 && p[i + nSync + 2 * nPacketSize] == 0x47))
                ++i;
        WalkTransportPackets(p + i, n - i, static_cast<int64_t>(nFrom + i), nPacketSize, true, sink);
    } else {
        WalkProgramPackets(p, n, static_cast<int64_t>(nFrom), true, sink);
    }
}

struct EndWalk {
    FileKind kind;
    unsigned nPacketSize;
    const unsigned char* p;
    size_t n;
    uint64_t nFrom;
    EndSink* pSink;
    static void Run(void* pContext) {
        const auto& w = *static_cast<EndWalk*>(pContext);
        WalkEndBytes(w.kind, w.nPacketSize, w.p, w.n, w.nFrom, *w.pSink);
    }
};

void WalkEnd(CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nFrom, uint64_t nBytes, EndSink& sink) {
    // Through a mapping of its own where the file can be mapped: neither a
    // copy nor fresh pages to fault in. A file cut meanwhile faults past its
    // new end, under the guard: its end gives the stamps read up to there.
    if (const unsigned char* p = file.MapBlock(nFrom, static_cast<uint32_t>(nBytes))) {
        EndWalk w{kind, nPacketSize, p, static_cast<size_t>(nBytes), nFrom, &sink};
        GuardedRun(p, w.n, EndWalk::Run, &w);
        file.UnmapBlock();
        return;
    }
    // Not zeroed: only the bytes read are walked.
    const auto ab = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(nBytes));
    file.Seek(static_cast<int64_t>(nFrom), CFile::begin);
    const uint32_t n = file.ReadThrough(ab.get(), static_cast<uint32_t>(nBytes));
    WalkEndBytes(kind, nPacketSize, ab.get(), n, nFrom, sink);
}

void ReadTimestamps(CFile& file, FileKind kind, uint64_t nSize, FileStreams& streams) {
    const unsigned nPacketSize = kind == FileKindTransport ? FilePacketSize(file) : 0;
    if (kind == FileKindTransport && nPacketSize == 0) return;
    const bool bWhole = nSize <= 2 * kQuickEndBytes;
    EndSink head(streams), tail(streams);
    WalkEnd(file, kind, nPacketSize, 0, bWhole ? nSize : kQuickEndBytes, head);
    if (!bWhole) WalkEnd(file, kind, nPacketSize, nSize - kQuickEndBytes, kQuickEndBytes, tail);
    const EndSink& last = bWhole ? head : tail;
    for (size_t i = 0; i < streams.streams.size(); ++i) {
        StreamEntry& e = streams.streams[i];
        StreamFigures& f = e.figures;
        const bool bPts = head.m_v[i].bAny;
        const EndStamps& a = bPts ? head.m_v[i] : head.m_vClock[i];
        const EndStamps& b = bPts ? last.m_v[i] : last.m_vClock[i];
        // Padding and navigation packets keep no time of their own.
        if (!a.bAny || !b.bAny || e.nKind == StreamKind::Data) continue;
        f.bTimestamps = true;
        f.nFirstTimestamp = a.nMin;
        f.nLastTimestamp = b.nMax;
        f.nFrameTicks = FrameTicks(e);
        // Subtitles and data come when they come: only video and audio
        // time stamps keep step.
        const bool bSteady = e.nKind == StreamKind::Video || e.nKind == StreamKind::Audio;
        const int64_t nSpan = TimestampDelta(a.nMin, b.nMax);
        if (bSteady && (a.bJump || b.bJump || nSpan < 0)) {
            f.strNoDuration = "timestamp break";
            continue;
        }
        // The last packet of audio holds several frames from its time
        // stamp on: at a constant rate its bytes tell how long they play.
        int64_t nTail = f.nFrameTicks;
        if (bPts && e.nKind == StreamKind::Audio && e.values.nBitRate > 0 && e.nFormat != StreamFormat::Lpcm)
            nTail = std::max<int64_t>(nTail, b.nBytesFromMax * 8 * kTicksPerSecond / e.values.nBitRate);
        if (nSpan >= 0) f.nDurationUs = TicksToMicroseconds(nSpan + nTail);
    }
    // A break between the two ends shows in the clock: its span against
    // the rate its head gives, far outside a factor of three.
    if (!bWhole && head.m_clock.bAny && tail.m_clock.bAny) {
        const int64_t nHeadSpan = TimestampDelta(head.m_clock.nFirst, head.m_clock.nLast);
        const int64_t nSpan = TimestampDelta(head.m_clock.nFirst, tail.m_clock.nLast);
        if (nHeadSpan > kTicksPerSecond / 10) {
            const double dExpected = static_cast<double>(nHeadSpan) * static_cast<double>(nSize) / kQuickEndBytes;
            if (nSpan <= 0 || nSpan > 3 * dExpected || 3 * nSpan < dExpected) {
                for (StreamEntry& e : streams.streams)
                    if (e.figures.bTimestamps && e.figures.nDurationUs >= 0) {
                        e.figures.nDurationUs = -1;
                        e.figures.strNoDuration = "timestamp break";
                    }
                streams.figures.strNoDuration = "timestamp break";
            }
        }
    }
}

void ReadAudioHeader(CFile& file, int64_t nStart, StreamEntry& e) {
    unsigned char ab[4096] = {};
    file.Seek(nStart, CFile::begin);
    const uint32_t n = file.Read(ab, sizeof ab);
    const AudioInfoFrame info = ReadAudioInfoFrame(ab, n);
    StreamFigures& f = e.figures;
    const int64_t nSpf = e.values.nLayer == 1 ? 384 : (e.values.nLayer == 3 && e.values.nMpegVersion != 1 ? 576 : 1152);
    if (info.bFound && info.nFrames >= 0 && e.values.nSampleRate > 0) {
        f.nFrameCount = f.nHeaderFrameCount = info.nFrames;
        f.strFrameCountFrom = info.bLame ? info.strTag + "/LAME" : info.strTag;
        f.nDurationUs = (info.nFrames * nSpf * 1000000 + e.values.nSampleRate / 2) / e.values.nSampleRate;
    } else {
        f.strNoDuration = "no frame count in the first frame";
    }
}

}  // namespace

void SumFileFigures(uint64_t nFileSize, FileStreams& streams) {
    FileFigures& ff = streams.figures;
    bool bAny = false, bBreak = false;
    int64_t nStart = 0, nEnd = 0;  // microseconds against the first time stamp met
    uint64_t nRef = 0;
    int64_t nFirstVideo = -1, nFirstAudio = -1;
    bool bVideo = false, bAudio = false;
    for (const StreamEntry& e : streams.streams) {
        const StreamFigures& f = e.figures;
        if (e.nKind != StreamKind::Video && e.nKind != StreamKind::Audio) continue;
        if (!f.strNoDuration.empty() && f.strNoDuration == "timestamp break") bBreak = true;
        if (!f.bTimestamps) {
            // A bare stream: its duration is the file's.
            if (f.nDurationUs >= 0 && streams.streams.size() == 1) {
                ff.nDurationUs = f.nDurationUs;
                ff.nStartTimeUs = 0;
            }
            continue;
        }
        if (!bAny) nRef = f.nFirstTimestamp, bAny = true;
        const int64_t nFirst = TicksToMicroseconds(TimestampDelta(nRef, f.nFirstTimestamp));
        const int64_t nLast = f.nDurationUs >= 0 ? nFirst + f.nDurationUs : nFirst;
        nStart = std::min(nStart, nFirst);
        nEnd = std::max(nEnd, nLast);
        if (e.nKind == StreamKind::Video && !bVideo) bVideo = true, nFirstVideo = nFirst;
        if (e.nKind == StreamKind::Audio && !bAudio) bAudio = true, nFirstAudio = nFirst;
        if (f.nDurationUs < 0 && f.strNoDuration.empty()) bBreak = true;
    }
    if (bAny) {
        // The earliest time stamp, as a time from 0.
        ff.nStartTimeUs = TicksToMicroseconds(static_cast<int64_t>(nRef)) + nStart;
        if (bBreak || !streams.figures.strNoDuration.empty()) {
            ff.nDurationUs = -1;
            ff.strNoDuration = "timestamp break";
        } else {
            ff.nDurationUs = nEnd - nStart;
        }
        if (bVideo && bAudio) {
            ff.bAudioOffset = true;
            ff.nAudioOffsetUs = nFirstAudio - nFirstVideo;
        }
    }
    if (ff.nDurationUs > 0)
        ff.nOverallBitRate = static_cast<int64_t>((static_cast<unsigned __int128>(nFileSize) * 8 * 1000000 +
                                                   static_cast<uint64_t>(ff.nDurationUs) / 2) /
                                                  static_cast<uint64_t>(ff.nDurationUs));
}

void ReadQuickFigures(CFile& file, FileKind kind, int64_t nStart, FileStreams& streams) {
    const uint64_t nFileSize = file.GetLength();
    if (kind == FileKindSystem || kind == FileKindTransport) ReadTimestamps(file, kind, nFileSize, streams);
    else if (kind == FileKindAudio && streams.streams.size() == 1) ReadAudioHeader(file, nStart, streams.streams[0]);
    else if (kind == FileKindVideo && streams.streams.size() == 1)
        streams.streams[0].figures.strNoDuration = "counted by the whole-file pass";
    SumFileFigures(nFileSize, streams);
}
