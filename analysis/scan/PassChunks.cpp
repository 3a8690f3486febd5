// SPDX-License-Identifier: MIT
#include "PassChunks.h"

#include "CFile.h"
#include "PartPool.h"
#include "PackHeader.h"
#include "StartCodes.h"
#include "PrefixList.h"
#include "TransportPacket.h"
#include "scan/TransportWalk.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A video stream's first bytes in a chunk, kept for the join until the
// recorder has settled (14 of them at least: a start code that began in the
// chunk before has its header bytes in them); past this many it gives up
// and the chunk is walked again.
constexpr size_t kHeadLimit = 4096;
constexpr int64_t kSettleBytes = 14;
// MPEG audio bytes kept of one stream in a chunk: a stream that takes more
// than an eighth of a chunk (an audio-only file) is walked again by the
// caller, so that memory stays flat.
constexpr size_t kMaxAudioBytes = 1u << 20;

// A program stream's longest item, a packet; one that begins in a chunk
// ends this far past it at the most.
constexpr uint64_t kMaxItemBytes = 6 + 65535;

// The packs are counted by a sink of no streams.
const FileStreams kNoStreams{};

// One stream's part of a chunk.
struct ChunkStream {
    int64_t nPackets = 0, nPayloadBytes = 0;
    bool bUnitStart = false;    // a PES header was met in the chunk
    bool bCut = false;          // its last packet was cut short by the end of the file
    bool bBeforeStart = false;  // payload came before it: the stream began in an earlier chunk, or it is no join
    std::vector<std::pair<int64_t, uint64_t>> pts;  // file offset, time stamp
    bool bAudio = false;
    std::vector<unsigned char> audio;  // MPEG audio: the payload bytes
    std::unique_ptr<VideoPictureCounter> video;  // the recorder
    std::vector<VideoPictureCounter::RecordedCode> codes;
    std::vector<unsigned char> head;                    // the bytes fed before the recorder settled
    std::vector<std::pair<int64_t, size_t>> headFeeds;  // their packets' offsets and lengths
    int64_t nHead = -1;  // bytes fed when it settled; -1: every byte of the chunk is in head
    bool bNoJoin = false;
};

struct ChunkLog {
    uint64_t nFrom = 0, nTo = 0;  // the chunk: its walk took the packets that begin in it
    bool bStart = false;          // a start was found
    uint64_t nStart = 0, nEnd = 0;  // where the walk began and where it stopped
    PassEnd end = PassEnd::done;
    std::vector<ChunkStream> v;
    std::unique_ptr<PassSink> packs;  // a program stream's packs

    void Reset(const FileStreams& streams) {
        packs = std::make_unique<PassSink>(kNoStreams);
        v.resize(streams.streams.size());
        for (size_t i = 0; i < v.size(); ++i) {
            ChunkStream& c = v[i];
            const StreamFormat nFormat = streams.streams[i].nFormat;
            c.nPackets = c.nPayloadBytes = 0;
            c.bUnitStart = c.bBeforeStart = c.bNoJoin = c.bCut = false;
            c.pts.clear();
            c.bAudio = nFormat == StreamFormat::MpegAudio;
            c.audio.clear();
            c.video.reset();
            c.codes.clear();
            if (nFormat == StreamFormat::MpegVideo) {
                c.video = std::make_unique<VideoPictureCounter>();
                c.video->RecordInto(&c.codes);
            }
            c.head.clear();
            c.headFeeds.clear();
            c.nHead = -1;
        }
        bStart = false;
        nStart = nEnd = 0;
        end = PassEnd::done;
    }
};

// The walk's sink on a chunk's thread: what PassSink does with the packets,
// into the log. In the first chunk, as at the file's start, a stream's
// bytes before its first PES header are passed over.
class ChunkSink final : public PacketSink {
public:
    ChunkSink(const FileStreams& streams, ChunkLog& log, bool bFirst)
        : m_streams(streams), m_log(log), m_bFirst(bFirst) {}

    void OnPacket(const WalkedPacket& packet) override {
        const int i = m_index.Of(m_streams, packet);
        if (packet.nPid < 0) m_log.packs->OnPacket(packet);
        if (i < 0) return;
        ChunkStream& c = m_log.v[static_cast<size_t>(i)];
        if (packet.bCut) {
            c.bCut = true;
            return;
        }
        if (!packet.bUnitStart && !c.bUnitStart) {
            if (m_bFirst) return;
            c.bBeforeStart = true;
        }
        if (packet.bUnitStart) {
            ++c.nPackets;
            c.bUnitStart = true;
        }
        c.nPayloadBytes += static_cast<int64_t>(packet.nPayload);
        if (packet.bPts) c.pts.emplace_back(packet.nOffset, packet.nPts);
        if (c.bAudio && !c.bNoJoin) {
            c.audio.insert(c.audio.end(), packet.pPayload, packet.pPayload + packet.nPayload);
            if (c.audio.size() > kMaxAudioBytes) {
                c.bNoJoin = true;
                std::vector<unsigned char>().swap(c.audio);
            }
        }
        if (!c.video) return;
        VideoPictureCounter& r = *c.video;
        const bool bHead = !m_bFirst && c.nHead < 0 && !c.bNoJoin;
        if (bHead) {
            c.headFeeds.emplace_back(packet.nOffset, packet.nPayload);
            c.head.insert(c.head.end(), packet.pPayload, packet.pPayload + packet.nPayload);
        }
        FeedVideo(r, packet);
        if (bHead) {
            if (r.BytesFed() >= kSettleBytes && r.Settled()) c.nHead = r.BytesFed();
            else if (c.head.size() > kHeadLimit) c.bNoJoin = true;
        }
    }
    void OnClock(int64_t, uint64_t, int) override {}
    void OnPack(int64_t nOffset, const unsigned char* p, int nForm) override { m_log.packs->OnPack(nOffset, p, nForm); }
    void OnSystemHeader(int64_t nOffset, size_t nBytes) override { m_log.packs->OnSystemHeader(nOffset, nBytes); }

private:
    const FileStreams& m_streams;
    ChunkLog& m_log;
    bool m_bFirst;
    WalkedStreamIndex m_index;
};

// The packets (and packs) that begin in [nPos, nTo), or to the file's end
// when the last of them reach it, read nPiece bytes at a time: where the
// walk stopped (where the first item at or after nTo begins; nSize at the
// end).
template <typename Sink>
uint64_t WalkSpan(const CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nPos, uint64_t nTo,
                  uint64_t nSize, size_t nPiece, std::vector<unsigned char>& ab, PrefixList& list, Sink& sink,
                  const std::atomic<bool>& stop, PassEnd& end) {
    const bool bTransport = kind == FileKindTransport;
    const uint64_t nLimit = std::min<uint64_t>(nSize, nTo + (bTransport ? nPacketSize - 1 : kMaxItemBytes));
    size_t nRead = nPiece;  // more where a packet is longer than the piece
    for (;;) {
        if (nPos >= nTo && nTo < nSize) return nPos;
        if (stop.load(std::memory_order_relaxed)) {
            end = PassEnd::cancelled;
            return nPos;
        }
        const size_t nWant = static_cast<size_t>(std::min<uint64_t>(nRead, nLimit - nPos));
        if (ab.size() < nWant) ab.resize(nWant);
        const bool bFinal = nPos + nWant >= nSize;
        if (nWant > 0 && file.ReadAt(ab.data(), nWant, nPos) < nWant) {
            end = PassEnd::shrank;
            return nPos;
        }
        list.Reset(ab.data(), nWant);
        const auto nBase = static_cast<int64_t>(nPos);
        const size_t nUsed =
            bTransport ? WalkTransportPacketsIn(ab.data(), nWant, 0, nBase, nPacketSize, bFinal, sink, list)
                       : WalkProgramPacketsIn(ab.data(), nWant, 0, nBase, bFinal, sink, list,
                                              bFinal || nTo >= nSize ? SIZE_MAX : static_cast<size_t>(nTo - nPos));
        if (bFinal) return nSize;
        nPos += nUsed;
        nRead = nUsed > 0 ? nPiece : 2 * nRead;
    }
}

// Where a chunk's walk begins: a transport stream's first byte that starts
// three packets in a row, in the chunk's first packet-length; a program
// stream's first pack header in its first 16 KiB.
bool FindStart(const CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nFrom, uint64_t nSize,
               uint64_t& nStart) {
    unsigned char ab[16 * 1024];
    const size_t nWant = static_cast<size_t>(std::min<uint64_t>(sizeof ab, nSize - nFrom));
    if (file.ReadAt(ab, nWant, nFrom) < nWant) return false;
    if (kind == FileKindTransport) {
        const size_t nSync = nPacketSize == 192 ? 4 : 0;
        for (size_t s = 0; s < nPacketSize && s + nSync + 2 * nPacketSize < nWant; ++s)
            if (ab[s + nSync] == kTransportSyncByte && ab[s + nSync + nPacketSize] == kTransportSyncByte &&
                ab[s + nSync + 2 * nPacketSize] == kTransportSyncByte) {
                nStart = nFrom + s;
                return true;
            }
        return false;
    }
    for (size_t s = 0; s + 14 <= nWant; ++s)
        if (ab[s] == 0 && ab[s + 1] == 0 && ab[s + 2] == 1 && ab[s + 3] == kPackStartCode &&
            PackHeaderForm(ab[s + 4]) != 0) {
            nStart = nFrom + s;
            return true;
        }
    return false;
}

// A chunk's log into the sink, as the walk would have given it; false, with
// nothing taken, where the join cannot be made from the log.
bool TakeLog(ChunkLog& log, FileKind kind, PassSink& sink, bool bFirst) {
    for (size_t i = 0; i < log.v.size(); ++i) {
        const ChunkStream& c = log.v[i];
        if (c.bNoJoin || (c.bBeforeStart && !sink.m_v[i].bStarted)) return false;
    }
    if (kind == FileKindSystem) {
        if (!log.packs->CountedPacks()) return false;
        sink.TakePacks(*log.packs);
    }
    for (size_t i = 0; i < log.v.size(); ++i) {
        ChunkStream& cs = log.v[i];
        StreamCount& c = sink.m_v[i];
        const StreamEntry& e = sink.m_streams.streams[i];
        if (cs.bUnitStart) c.bStarted = true;
        if (cs.bCut) c.bCut = true;
        c.nPackets += cs.nPackets;
        c.nPayloadBytes += cs.nPayloadBytes;
        for (const auto& [nOffset, nPts] : cs.pts) PassSink::Stamp(c, e, nOffset, nPts);
        if (c.audio && !cs.audio.empty()) c.audio->Feed(cs.audio.data(), cs.audio.size());
        if (!c.video || !cs.video) continue;
        VideoPictureCounter& v = *c.video;
        const int64_t nBase = v.BytesFed();
        // The first bytes through the counter itself, with the state the
        // chunk before left it in; the recorder's codes after them.
        size_t k = 0;
        for (const auto& [nOffset, n] : cs.headFeeds) {
            v.SetFileOffset(nOffset);
            v.Feed(cs.head.data() + k, n);
            k += n;
        }
        if (!bFirst && cs.nHead < 0) continue;  // every byte was in the head
        const int64_t nFrom = bFirst ? 0 : cs.nHead;
        for (const VideoPictureCounter::RecordedCode& code : cs.codes)
            if (code.nAt >= nFrom) v.TakeCode(code, nBase);
        v.TakeScanning(*cs.video, nBase);
    }
    return true;
}

// Chunks walked at a time. With one thread beside the caller's the chunks
// go no faster than one walk, slower than the regions read ahead.
constexpr unsigned kMaxWorkers = 4;

struct Chunks {
    const CFile& file;
    FileKind kind;
    unsigned nPacketSize;
    uint64_t nSize;
    PassChunking chunking;
    PassSink& sink;
    const PassProgress& progress;
    const std::atomic<bool>* pCancel;
    size_t nChunks;
    size_t nSlots;

    struct Slot {
        ChunkLog log;
        std::atomic<size_t> nReady{SIZE_MAX};  // the chunk whose log it holds
    };
    std::unique_ptr<Slot[]> slots;
    std::atomic<size_t> nNext{0};   // the next chunk a worker takes
    std::atomic<size_t> nTaken{0};  // chunks the sink has taken: chunk c may go into its slot below nTaken + nSlots
    std::atomic<bool> stop{false};
    PassEnd end = PassEnd::done;

    bool Cancelled() const { return pCancel != nullptr && pCancel->load(std::memory_order_relaxed); }

    void Stop() {
        stop.store(true, std::memory_order_relaxed);
        nTaken.store(SIZE_MAX / 2, std::memory_order_release);
        nTaken.notify_all();
    }

    void Work() {
        std::vector<unsigned char> ab;
        PrefixList list;
        for (;;) {
            const size_t c = nNext.fetch_add(1, std::memory_order_relaxed);
            if (c >= nChunks) return;
            for (size_t t; c >= (t = nTaken.load(std::memory_order_acquire)) + nSlots;) {
                if (stop.load(std::memory_order_relaxed)) return;
                nTaken.wait(t, std::memory_order_acquire);
            }
            if (stop.load(std::memory_order_relaxed)) return;
            Slot& s = slots[c % nSlots];
            ChunkLog& log = s.log;
            log.Reset(sink.m_streams);
            log.nFrom = c * chunking.nChunkBytes;
            log.nTo = std::min<uint64_t>(nSize, log.nFrom + chunking.nChunkBytes);
            log.bStart = c == 0 || FindStart(file, kind, nPacketSize, log.nFrom, nSize, log.nStart);
            if (log.bStart) {
                ChunkSink chunkSink(sink.m_streams, log, c == 0);
                log.nEnd = WalkSpan(file, kind, nPacketSize, log.nStart, log.nTo, nSize, chunking.nPieceBytes, ab,
                                    list, chunkSink, stop, log.end);
            }
            s.nReady.store(c, std::memory_order_release);
            s.nReady.notify_all();
        }
    }

    void Take() {
        std::vector<unsigned char> ab;
        PrefixList list;
        uint64_t nAt = 0;  // where the walk of the chunks taken stopped
        for (size_t c = 0; c < nChunks; ++c) {
            Slot& s = slots[c % nSlots];
            for (size_t r; (r = s.nReady.load(std::memory_order_acquire)) != c;) s.nReady.wait(r);
            ChunkLog& log = s.log;
            if (Cancelled()) {
                end = PassEnd::cancelled;
                break;
            }
            if (log.end == PassEnd::shrank) {
                end = PassEnd::shrank;
                break;
            }
            if (log.end == PassEnd::done && log.bStart && log.nStart == nAt && TakeLog(log, kind, sink, c == 0)) {
                nAt = log.nEnd;
            } else {
                // Walked again here, from where the walk before stopped.
                nAt = WalkSpan(file, kind, nPacketSize, nAt, log.nTo, nSize, chunking.nPieceBytes, ab, list, sink, stop,
                               end);
                if (end != PassEnd::done) break;
            }
            const uint64_t nDone = log.nTo;  // read before the slot goes back to the workers
            nTaken.store(c + 1, std::memory_order_release);
            nTaken.notify_all();
            if (progress) progress(nDone, nSize);
        }
        Stop();
    }

    static void Run(void* pContext, unsigned k) {
        auto& chunks = *static_cast<Chunks*>(pContext);
        if (k == 0) chunks.Take();
        else chunks.Work();
    }
};

}  // namespace

bool WalkChunks(CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nSize, const PassChunking& chunking,
                PassSink& sink, const PassProgress& progress, const std::atomic<bool>* pCancel, PassEnd& end) {
    const unsigned nWorkers = std::min(kMaxWorkers, PartThreads());
    if (nWorkers < 2 || nSize == 0) return false;
    PassChunking c = chunking;
    c.nChunkBytes = std::max<size_t>(c.nChunkBytes, 4 * 204);
    c.nPieceBytes = std::max<size_t>(c.nPieceBytes, 4 * 204);
    Chunks chunks{file, kind, nPacketSize, nSize, c, sink, progress, pCancel, static_cast<size_t>((nSize + c.nChunkBytes - 1) / c.nChunkBytes),
                  nWorkers + 2, nullptr};
    chunks.slots = std::make_unique<Chunks::Slot[]>(chunks.nSlots);
    if (!RunParts(nWorkers + 1, &Chunks::Run, &chunks)) return false;
    end = chunks.end;
    return true;
}
