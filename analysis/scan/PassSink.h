// SPDX-License-Identifier: MIT
// What the whole-file pass counts as it walks the packets: per stream the
// packets, payload bytes, time stamps and their breaks, the audio frames and
// video pictures; of a program stream the packs, for the disc checks.
#pragma once

#include "CdxaSectors.h"
#include "PrefixList.h"
#include "container/StreamList.h"
#include "scan/AudioFrames.h"
#include "scan/PacketWalk.h"
#include "scan/ScanStreams.h"
#include "scan/Timestamp.h"
#include "scan/VideoPictures.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

// The stream index of each walked packet: packets come in runs of one
// stream, so the last one's index is kept.
class WalkedStreamIndex {
public:
    int Of(const FileStreams& streams, const WalkedPacket& packet) {
        const bool bSame = packet.nPid >= 0 ? packet.nPid == m_nPid
                                            : packet.nStreamId == m_nId && packet.nSubStreamId == m_nSub;
        if (!bSame) {
            m_nIndex = FindWalkedStream(streams, packet);
            m_nPid = packet.nPid, m_nId = packet.nStreamId, m_nSub = packet.nSubStreamId;
        }
        return m_nIndex;
    }

private:
    int m_nPid = -2, m_nId = -2, m_nSub = -2, m_nIndex = -1;
};

// A packet's payload into a video counter, with the prefixes its buffer's
// list holds of it where the walk gave one.
inline void FeedVideo(VideoPictureCounter& video, const WalkedPacket& packet) {
    video.SetFileOffset(packet.nOffset);
    if (PrefixList* pList = packet.pPrefixes) {
        const auto nAt = static_cast<uint32_t>(packet.pPayload - pList->Data());
        const PrefixList::Span s = pList->Within(nAt, nAt + static_cast<uint32_t>(packet.nPayload));
        video.Feed(packet.pPayload, packet.nPayload, s.pPos, s.nCount, nAt);
    } else {
        video.Feed(packet.pPayload, packet.nPayload);
    }
}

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
        const int i = m_index.Of(m_streams, packet);
        if (packet.nStreamId >= 0 && packet.nPid < 0) {
            // A pack runs to the end of its last packet: the sector framing
            // of a CD track read as a file lies outside it.
            if (!packet.bCut) m_nPackEnd = std::max(m_nPackEnd, packet.nOffset + static_cast<int64_t>(packet.nPacketBytes));
            m_abIds[packet.nStreamId & 0xFF] = true;
            // A navigation pack: the PCI packet (0) then the DSI packet (1)
            // of private stream 2.
            if (packet.nStreamId == 0xBF && packet.nPayload > 0) {
                if (packet.pPayload[0] == 0) m_bPci = true;
                else if (packet.pPayload[0] == 1 && m_bPci) ++m_packs.nNavigationPacks, m_bPci = false;
            }
        }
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
        if (packet.bPts) Stamp(c, e, packet.nOffset, packet.nPts);
        if (c.audio) c.audio->Feed(packet.pPayload, packet.nPayload);
        if (c.video) FeedVideo(*c.video, packet);
    }
    void OnClock(int64_t, uint64_t, int) override {}
    void OnPack(int64_t nOffset, const unsigned char* p, int nForm) override {
        PackFigures& f = m_packs;
        if (f.nPacks > 0) CountPackSize(PackBytes(nOffset));
        else m_nFirstPack = nOffset;
        ++f.nPacks;
        m_nLastPack = nOffset;
        m_nPackEnd = nOffset + (nForm == 2 ? 14 + (p[13] & 7) : 12);
        f.bMpeg2 = nForm == 2;
        // program_mux_rate in 50 byte/s units: 22 bits behind the clock.
        const int64_t nRate = nForm == 2 ? (int64_t{p[10]} << 14) | (p[11] << 6) | (p[12] >> 2)
                                         : (int64_t{p[9] & 0x7F} << 15) | (p[10] << 7) | (p[11] >> 1);
        if (f.nFirstMuxRate < 0) f.nFirstMuxRate = nRate * 400;
        f.nMaxMuxRate = std::max(f.nMaxMuxRate, nRate * 400);
        m_bPci = false;
    }
    void OnSystemHeader(int64_t nOffset, size_t nBytes) override {
        ++m_packs.nSystemHeaders;
        m_nPackEnd = std::max(m_nPackEnd, nOffset + static_cast<int64_t>(nBytes));
    }

    // The packs that a sink of no streams counted over the next stretch of
    // the file, from a pack on, as if this one had gone on counting them.
    bool CountedPacks() const { return m_packs.nPacks > 0; }
    void TakePacks(const PassSink& k) {
        PackFigures& f = m_packs;
        const PackFigures& g = k.m_packs;
        for (int id = 0; id < 256; ++id) m_abIds[id] = m_abIds[id] || k.m_abIds[id];
        f.nSystemHeaders += g.nSystemHeaders;
        f.nNavigationPacks += g.nNavigationPacks;
        // Its first pack's size is counted here, from this sink's last
        // pack; the sizes after it were counted there.
        if (f.nPacks > 0) CountPackSize(PackBytes(k.m_nFirstPack));
        ++f.nPacks;
        if (g.nPacks >= 2) {
            f.nMinPackBytes = f.nPacks == 1 ? g.nMinPackBytes : std::min(f.nMinPackBytes, g.nMinPackBytes);
            f.nMaxPackBytes = std::max(f.nMaxPackBytes, g.nMaxPackBytes);
            for (const auto& [nSize, nCount] : k.m_sizes) {
                auto it = std::find_if(m_sizes.begin(), m_sizes.end(), [n = nSize](const auto& e) { return e.first == n; });
                if (it != m_sizes.end()) it->second += nCount;
                else if (m_sizes.size() < kMaxPackSizes) m_sizes.emplace_back(nSize, nCount);
            }
            f.nPacks += g.nPacks - 1;
        }
        f.bMpeg2 = g.bMpeg2;
        if (f.nFirstMuxRate < 0) f.nFirstMuxRate = g.nFirstMuxRate;
        f.nMaxMuxRate = std::max(f.nMaxMuxRate, g.nMaxMuxRate);
        m_nLastPack = k.m_nLastPack;
        m_nPackEnd = k.m_nPackEnd;
        m_bPci = k.m_bPci;
    }

    // What the disc checks need of the packs, after the last one.
    PackFigures Packs() {
        PackFigures f = m_packs;
        int nBest = 0;
        for (const auto& [nBytes, nCount] : m_sizes)
            if (nCount > nBest) nBest = static_cast<int>(nCount), f.nCommonPackBytes = nBytes;
        if (f.nPacks == 1) f.nMinPackBytes = f.nMaxPackBytes = f.nCommonPackBytes = static_cast<int>(m_nPackEnd - m_nLastPack);
        for (int id = 0; id < 256; ++id)
            if (m_abIds[id]) f.streamIds.push_back(id);
        return f;
    }

    const FileStreams& m_streams;
    std::vector<StreamCount> m_v;

private:
    WalkedStreamIndex m_index;
    PackFigures m_packs;
    int64_t m_nLastPack = 0, m_nPackEnd = 0;
    int64_t m_nFirstPack = 0;
    bool m_bPci = false;
    bool m_abIds[256] = {};
    static constexpr size_t kMaxPackSizes = 64;
    std::vector<std::pair<int, int64_t>> m_sizes;  // pack sizes met and how often, the first few

    // The pack as muxed: to the next pack; but a pack whose packets fit a
    // CD sector's 2324 bytes of data (or a DVD's 2048) and whose next pack
    // lies whole sectors on is one sector, the rest empty sectors (a Video
    // CD may hold them) or the sector framing of a CD track read as a file.
    // Within the pack the distance is what counts: a pack may end in zero
    // bytes that are no packet.
    int64_t PackBytes(int64_t nNext) const {
        const int64_t nDistance = nNext - m_nLastPack, nUsed = m_nPackEnd - m_nLastPack;
        constexpr int64_t kSectors[3][2] = {{kCdxaSectorData, kCdxaSectorData}, {kCdxaSectorData, kCdxaSectorSize},
                                            {2048, 2048}};
        for (const auto& s : kSectors)
            if (nUsed <= s[0] && nDistance > s[0] && nDistance % s[1] == 0) return s[0];
        return nDistance;
    }
    void CountPackSize(int64_t nBytes) {
        const int n = static_cast<int>(std::min<int64_t>(nBytes, INT32_MAX));
        PackFigures& f = m_packs;
        f.nMinPackBytes = f.nPacks == 1 ? n : std::min(f.nMinPackBytes, n);
        f.nMaxPackBytes = std::max(f.nMaxPackBytes, n);
        for (auto& [nSize, nCount] : m_sizes)
            if (nSize == n) {
                ++nCount;
                return;
            }
        if (m_sizes.size() < kMaxPackSizes) m_sizes.emplace_back(n, 1);
    }
public:
    // A stream's time stamp at a packet of the file offset given.
    static void Stamp(StreamCount& c, const StreamEntry& e, int64_t nOffset, uint64_t n) {
        if (!c.bPts) {
            c.bPts = true;
            c.nLastPts = c.nPieceFirst = c.nPieceMax = n;
            return;
        }
        const int64_t d = TimestampDelta(c.nLastPts, n);
        const bool bSteady = e.nKind == StreamKind::Video || e.nKind == StreamKind::Audio;
        if (bSteady && (d > kBreakTicks || d < -kBreakTicks)) {
            if (c.breaks.size() < kMaxListedBreaks) c.breaks.push_back({nOffset, c.nLastPts, n});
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

enum class PassEnd { done, cancelled, shrank };
