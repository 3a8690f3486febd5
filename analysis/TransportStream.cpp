// SPDX-License-Identifier: MIT
#include "TransportStream.h"

#include "AudioHeader.h"
#include "CFile.h"
#include "StartCodes.h"
#include "TransportPacket.h"
#include "TransportSections.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace {

constexpr uint8_t kProgramAssociationTableId = 0x00;
constexpr uint8_t kProgramMapTableId = 0x02;
constexpr size_t kReadBlock = 64u << 10;

// ---------------------------------------------------------------- packets

// Walks the packets from the start of the file. A packet counts where its
// sync byte stands and so does the next one's (unless the file ends there);
// elsewhere the walk moves on byte by byte, so that damage inside a packet
// loses that packet only.
class PacketWalker {
public:
    PacketWalker(CFile& file, unsigned nPacketSize)
        : m_file(file), m_nSize(nPacketSize), m_nSync(nPacketSize == 192 ? 4 : 0) {
        m_ab.resize(kReadBlock);
        m_file.Seek(0, CFile::begin);
    }

    // The next packet's 188 bytes and the file offset of its sync byte.
    bool Next(const unsigned char*& p, uint64_t& nOffset) {
        for (;;) {
            if (m_nEnd - m_nPos < 2 * size_t{m_nSize}) Refill();
            if (m_nEnd - m_nPos < m_nSize) return false;
            const unsigned char* pUnit = m_ab.data() + m_nPos;
            if (pUnit[m_nSync] == kTransportSyncByte &&
                (m_nEnd - m_nPos < 2 * size_t{m_nSize} || pUnit[m_nSize + m_nSync] == kTransportSyncByte)) {
                p = pUnit + m_nSync;
                nOffset = m_nBufOffset + m_nPos + m_nSync;
                m_nPos += m_nSize;
                return true;
            }
            ++m_nPos;
        }
    }

    // Reads on up to nReach bytes of the file (never less than read already).
    void Extend(uint64_t nReach) { m_nReach = std::max(m_nReach, nReach); }

    // The walk stopped at its reach while the file goes on.
    bool StoppedAtReach() {
        if (m_nRead < m_nReach) return false;
        unsigned char b = 0;
        m_file.Seek(static_cast<int64_t>(m_nReach), CFile::begin);
        return m_file.Read(&b, 1) == 1;
    }

private:
    // Keeps the unread bytes and reads behind them, within reach.
    void Refill() {
        std::memmove(m_ab.data(), m_ab.data() + m_nPos, m_nEnd - m_nPos);
        m_nBufOffset += m_nPos;
        m_nEnd -= m_nPos;
        m_nPos = 0;
        while (m_nEnd < m_ab.size() && m_nRead < m_nReach) {
            const uint64_t nWant = std::min<uint64_t>(m_ab.size() - m_nEnd, m_nReach - m_nRead);
            const uint32_t n = m_file.Read(m_ab.data() + m_nEnd, static_cast<uint32_t>(nWant));
            if (n == 0) break;
            m_nEnd += n;
            m_nRead += n;
        }
    }

    CFile& m_file;
    const unsigned m_nSize;
    const unsigned m_nSync;  // where the sync byte stands in a packet of m_nSize
    std::vector<unsigned char> m_ab;
    size_t m_nPos = 0, m_nEnd = 0;
    uint64_t m_nBufOffset = 0;  // file offset of m_ab[0]
    uint64_t m_nRead = 0;
    uint64_t m_nReach = kTransportReachBytes;
};

// ---------------------------------------------------------------- tables

uint16_t Pid(const unsigned char* p) { return static_cast<uint16_t>(((p[0] & 0x1F) << 8) | p[1]); }
size_t Length12(const unsigned char* p) { return static_cast<size_t>(((p[0] & 0x0F) << 8) | p[1]); }

// What the descriptors in [p, p + n) say about the coding of a stream.
StreamHint DescriptorHint(const unsigned char* p, size_t n) {
    StreamHint nHint = StreamHintNone;
    for (size_t i = 0; i + 2 <= n;) {
        const unsigned nTag = p[i];
        const size_t nLength = p[i + 1];
        if (i + 2 + nLength > n) break;
        const unsigned char* d = p + i + 2;
        StreamHint nFound = StreamHintNone;
        if (nTag == 0x05 && nLength >= 4) {  // registration: a format identifier
            if (std::memcmp(d, "AC-3", 4) == 0) nFound = StreamHintAc3;
            else if (std::memcmp(d, "EAC3", 4) == 0) nFound = StreamHintEac3;
            else if (std::memcmp(d, "DTS", 3) == 0) nFound = StreamHintDts;
            else if (std::memcmp(d, "HEVC", 4) == 0) nFound = StreamHintHevc;
            else if (std::memcmp(d, "HDMV", 4) == 0) nFound = StreamHintBluRay;
        } else if (nTag == 0x6A || nTag == 0x81) {  // AC-3 (DVB, ATSC)
            nFound = StreamHintAc3;
        } else if (nTag == 0x7A || nTag == 0xCC) {  // E-AC-3 (DVB, ATSC)
            nFound = StreamHintEac3;
        } else if (nTag == 0x7B) {
            nFound = StreamHintDts;
        } else if (nTag == 0x7C) {
            nFound = StreamHintAac;
        } else if (nTag == 0x59) {
            nFound = StreamHintSubtitles;
        } else if (nTag == 0x56 || nTag == 0x46) {
            nFound = StreamHintTeletext;
        }
        if (nHint == StreamHintNone) nHint = nFound;
        i += 2 + nLength;
    }
    return nHint;
}

// ---------------------------------------------------------------- payload

// Takes the elementary stream of one PID out of its packets: from the first
// packet that starts a PES packet, the bytes behind each PES header, in
// order, until the kept size is reached or a packet is lost.
class PesGatherer {
public:
    PesGatherer(uint16_t nPid, bool bVideo)
        : m_bVideo(bVideo), m_nLimit(bVideo ? kTransportVideoBytes : kTransportAudioBytes) {
        m_result.nPid = nPid;
    }

    uint16_t Pid() const { return m_result.nPid; }
    bool IsVideo() const { return m_bVideo; }
    bool Done() const { return m_state == State::Done; }
    const TransportPayload& Result() const { return m_result; }
    TransportPayload& Result() { return m_result; }

    // nSyncOffset: file offset of the packet's sync byte; nPacketOffset: of
    // its first byte (the time code of a 192-byte packet).
    void Feed(const TransportPacket& packet, uint64_t nSyncOffset, uint64_t nPacketOffset) {
        if (m_state == State::Done || packet.nPayload == 0 || packet.nScrambling != 0) return;
        switch (m_continuity.Next(packet)) {
        case Continuity::Duplicate: return;
        case Continuity::Gap:
            if (m_state != State::Waiting) {
                m_result.bCut = 1;
                Stop();
                if (m_state == State::Done) return;
            }
            break;
        case Continuity::InOrder: break;
        }
        const unsigned char* p = packet.pPayload;
        size_t n = packet.nPayload;
        const uint64_t nPayloadOffset = nSyncOffset + (kTransportPacketBytes - packet.nPayload);
        if (packet.bPayloadStart) {
            if (n < 4 || std::memcmp(p, kStartCodePrefix, 3) != 0) {
                Stop();  // not the start of a PES packet
                return;
            }
            if (m_state == State::Waiting) {
                m_result.bFound = 1;
                m_result.nStreamId = p[3];
                m_result.nPacketOffset = nPacketOffset;
            }
            m_abHeader.clear();
            m_state = State::Header;
        } else if (m_state == State::Waiting || m_state == State::Between) {
            return;
        }
        size_t i = 0;
        if (m_state == State::Header) {
            i = TakeHeader(p, n);
            if (m_state != State::Payload) return;
        }
        size_t nTake = std::min(n - i, m_nLimit - m_result.abData.size());
        if (m_bBounded) nTake = std::min(nTake, m_nRemaining);
        if (nTake > 0 && m_result.abData.empty()) m_result.nPayloadOffset = nPayloadOffset + i;
        m_result.abData.insert(m_result.abData.end(), p + i, p + i + nTake);
        if (m_bBounded) {
            m_nRemaining -= nTake;
            if (m_nRemaining == 0) m_state = State::Between;
        }
        if (m_result.abData.size() >= m_nLimit) m_state = State::Done;
    }

private:
    enum class State { Waiting, Header, Payload, Between, Done };

    // Nothing kept yet: wait for the next PES packet; else the stream ends here.
    void Stop() {
        if (m_result.abData.empty()) {
            const uint16_t nPid = m_result.nPid;
            m_result = TransportPayload{};
            m_result.nPid = nPid;
            m_state = State::Waiting;
        } else {
            m_state = State::Done;
        }
    }

    // Collects the PES header from p; returns how many bytes it took.
    size_t TakeHeader(const unsigned char* p, size_t n) {
        size_t i = 0;
        for (;;) {
            const size_t nHave = m_abHeader.size();
            const bool bOptional = nHave >= 6 && !HasNoPesHeader(m_abHeader[3]);
            size_t nNeed = 6;
            if (bOptional) nNeed = nHave < 9 ? 9 : 9 + size_t{m_abHeader[8]};
            if (bOptional && nHave >= 7 && (m_abHeader[6] & 0xC0) != 0x80) {
                Stop();  // not the MPEG-2 form that transport streams carry
                return i;
            }
            if (nHave >= nNeed) {
                const size_t nLength = (size_t{m_abHeader[4]} << 8) | m_abHeader[5];
                m_bBounded = nLength != 0;  // 0: unbounded, as video packets often are
                if (m_bBounded && nLength < nNeed - 6) {
                    Stop();
                    return i;
                }
                m_nRemaining = m_bBounded ? nLength - (nNeed - 6) : 0;
                m_state = m_bBounded && m_nRemaining == 0 ? State::Between : State::Payload;
                return i;
            }
            if (i == n) return i;
            const size_t nTake = std::min(n - i, nNeed - nHave);
            m_abHeader.insert(m_abHeader.end(), p + i, p + i + nTake);
            i += nTake;
        }
    }

    const bool m_bVideo;
    const size_t m_nLimit;
    State m_state = State::Waiting;
    std::vector<unsigned char> m_abHeader;
    bool m_bBounded = false;
    size_t m_nRemaining = 0;  // payload bytes left in a PES packet of known length
    ContinuityCheck m_continuity;
    TransportPayload m_result;
};

// The first bytes are an audio frame header as identification takes one of
// a bare file: the layer code other than 00 tells it from the AAC transport
// header, which shares the sync.
bool StartsWithMpegAudioHeader(const std::vector<unsigned char>& ab) {
    return ab.size() >= 2 && StartsAudioFrame(ab.data());
}

// MPEG-1/2 video: a sequence header in the first bytes kept.
bool HoldsSequenceHeader(const std::vector<unsigned char>& ab) {
    for (size_t i = 0; i + 4 <= ab.size(); ++i)
        if (IsStartCode(&ab[i], kSequenceHeaderCode)) return true;
    return false;
}

class TransportAnalysis {
public:
    explicit TransportAnalysis(TransportStreamInfo& info) : m_info(info) {}

    // The packet whose sync byte stands at nOffset. False when the analysis
    // has what it needs.
    bool Packet(const unsigned char* p, uint64_t nOffset) {
        const uint64_t nPacketOffset = nOffset - (m_info.nPacketSize == 192 ? 4 : 0);
        TransportPacket packet;
        if (!ParseTransportPacket(p, packet) || packet.bError || packet.nPid == kNullPacketPid) return true;
        if (packet.nPid == kProgramAssociationPid && !m_bAssociationComplete)
            m_association.Feed(packet, [this](const unsigned char* s, size_t n) { AssociationSection(s, n); });
        if (m_bAssociationComplete && !m_info.bMapTable && packet.nPid == m_nMapPid)
            m_map.Feed(packet, [this](const unsigned char* s, size_t n) { MapSection(s, n); });
        if (!m_info.bMapTable) {
            FollowCandidate(packet);
            const int32_t k = m_followed[packet.nPid];
            if (k >= 0) m_gatherers[static_cast<size_t>(k)].Feed(packet, nOffset, nPacketOffset);
            return true;
        }
        for (PesGatherer& g : m_gatherers)
            if (g.Pid() == packet.nPid) g.Feed(packet, nOffset, nPacketOffset);
        return !std::all_of(m_gatherers.begin(), m_gatherers.end(), [](const PesGatherer& g) { return g.Done(); });
    }

    bool HasMapTable() const { return m_info.bMapTable != 0; }

    void Finish() {
        if (m_info.bMapTable) {
            for (PesGatherer& g : m_gatherers) {
                TransportPayload& out = g.IsVideo() ? m_info.video : m_info.audio;
                const uint8_t nType = out.nStreamType;
                out = std::move(g.Result());
                out.nStreamType = nType;
                if (!out.bFound) out.abData.clear();
            }
            return;
        }
        // No map table in reach: the first video packets that hold an MPEG
        // sequence header (others carry video of another format, H.264 for
        // one), and the first audio packets that hold an MPEG audio frame
        // header.
        m_info.bFallback = 1;
        for (PesGatherer& g : m_gatherers) {
            const TransportPayload& r = g.Result();
            if (!r.bFound) continue;
            // A PID followed for one kind may later start packets of another.
            if (g.IsVideo() && IsPesVideoStreamId(r.nStreamId)) {
                if (!HoldsSequenceHeader(r.abData)) m_info.otherVideoPids.push_back(r.nPid);
                else if (!m_info.video.bFound) m_info.video = r;
            }
            if (!g.IsVideo() && !m_info.audio.bFound && IsPesAudioStreamId(r.nStreamId) &&
                StartsWithMpegAudioHeader(r.abData))
                m_info.audio = r;
        }
    }

private:
    void AssociationSection(const unsigned char* s, size_t n) {
        if (s[0] != kProgramAssociationTableId || !(s[5] & 0x01)) return;  // not yet applicable
        for (size_t i = 8; i + 4 <= n - 4; i += 4) {
            const uint16_t nNumber = static_cast<uint16_t>((s[i] << 8) | s[i + 1]);
            if (nNumber == 0) continue;  // the network information table
            const bool bKnown = std::any_of(m_info.programs.begin(), m_info.programs.end(),
                                            [&](const TransportProgram& q) { return q.nNumber == nNumber; });
            if (!bKnown) m_info.programs.push_back({nNumber, Pid(s + i + 2)});
        }
        m_sectionsSeen.set(s[6]);
        for (unsigned k = 0; k <= s[7]; ++k)
            if (!m_sectionsSeen.test(k)) return;
        m_info.bAssociationTable = 1;
        m_bAssociationComplete = true;
        if (!m_info.programs.empty()) {
            m_info.nProgramNumber = m_info.programs[0].nNumber;
            m_nMapPid = m_info.programs[0].nMapPid;
        }
    }

    void MapSection(const unsigned char* s, size_t n) {
        if (s[0] != kProgramMapTableId || !(s[5] & 0x01)) return;
        if (((s[3] << 8) | s[4]) != m_info.nProgramNumber) return;
        const size_t nEnd = n - 4;  // the CRC
        const size_t nInfo = Length12(s + 10);
        if (12 + nInfo > nEnd) return;
        const StreamHint nProgramHint = DescriptorHint(s + 12, nInfo);
        m_info.bMapTable = 1;
        m_info.nPcrPid = Pid(s + 8);
        for (size_t i = 12 + nInfo; i + 5 <= nEnd;) {
            TransportElementaryStream es;
            es.nStreamType = s[i];
            es.nPid = Pid(s + i + 1);
            const size_t nEsInfo = Length12(s + i + 3);
            if (i + 5 + nEsInfo > nEnd) break;
            es.nHint = DescriptorHint(s + i + 5, nEsInfo);
            if (es.nHint == StreamHintNone && nProgramHint == StreamHintBluRay) es.nHint = StreamHintBluRay;
            es.pszName = StreamTypeName(es.nStreamType, es.nHint);
            m_info.streams.push_back(es);
            i += 5 + nEsInfo;
        }
        ChooseStreams();
    }

    // The map table is known: follow its first MPEG video and audio streams,
    // keeping what was already gathered for them.
    void ChooseStreams() {
        std::vector<PesGatherer> chosen;
        auto take = [&](const TransportElementaryStream& es, bool bVideo, TransportPayload& out) {
            out.nPid = es.nPid;
            out.nStreamType = es.nStreamType;
            auto it = std::find_if(m_gatherers.begin(), m_gatherers.end(),
                                   [&](const PesGatherer& g) { return g.Pid() == es.nPid && g.IsVideo() == bVideo; });
            if (it != m_gatherers.end()) chosen.push_back(std::move(*it));
            else chosen.emplace_back(es.nPid, bVideo);
        };
        bool bVideo = false, bAudio = false;
        for (const TransportElementaryStream& es : m_info.streams) {
            if (!bVideo && IsMpegVideoStreamType(es.nStreamType)) {
                bVideo = true;
                take(es, true, m_info.video);
            } else if (!bAudio && IsMpegAudioStreamType(es.nStreamType)) {
                bAudio = true;
                take(es, false, m_info.audio);
            }
        }
        m_gatherers = std::move(chosen);
    }

    // Before the map table is known, every PID whose packet starts a video or
    // audio PES packet is followed: the real video may be on the last of
    // thousands. What they keep is bounded by the reach, since each byte of
    // the file goes to one PID at most.
    void FollowCandidate(const TransportPacket& packet) {
        if (m_followed[packet.nPid] >= 0) return;
        if (!packet.bPayloadStart || packet.nPayload < 4 || packet.nScrambling != 0) return;
        const unsigned char* p = packet.pPayload;
        if (std::memcmp(p, kStartCodePrefix, 3) != 0) return;
        const bool bVideo = IsPesVideoStreamId(p[3]);
        if (!bVideo && !IsPesAudioStreamId(p[3])) return;
        m_followed[packet.nPid] = static_cast<int32_t>(m_gatherers.size());
        m_gatherers.emplace_back(packet.nPid, bVideo);
    }

    TransportStreamInfo& m_info;
    SectionAssembler m_association;
    std::bitset<256> m_sectionsSeen;
    bool m_bAssociationComplete = false;
    uint16_t m_nMapPid = kNullPacketPid;
    SectionAssembler m_map;
    std::vector<PesGatherer> m_gatherers;
    std::vector<int32_t> m_followed = std::vector<int32_t>(8192, -1);  // by PID: its gatherer while no map is known
};

}  // namespace

unsigned DetectTransportPacketSize(const unsigned char* pFirst, size_t nBytes) {
    struct Form {
        unsigned nSize, nSync;
    };
    static const Form kForms[] = {{188, 0}, {192, 4}, {204, 0}};
    auto gridAt = [&](size_t nAt, unsigned nSize) {
        const size_t nThird = nAt + 2 * size_t{nSize};
        return nThird < nBytes && pFirst[nAt] == kTransportSyncByte && pFirst[nAt + nSize] == kTransportSyncByte &&
               pFirst[nThird] == kTransportSyncByte;
    };
    for (const Form& f : kForms)
        if (gridAt(f.nSync, f.nSize)) return f.nSize;
    // A cut at any byte: the packet grid from the first sync byte that repeats.
    for (size_t nAt = 0; nAt < 204; ++nAt)
        for (const Form& f : kForms)
            if (nAt < f.nSize && gridAt(nAt, f.nSize)) return f.nSize;
    return 0;
}

unsigned DetectTransportPacketSize(CFile& file) {
    unsigned char ab[kTransportProbeBytes];
    file.Seek(0, CFile::begin);
    return DetectTransportPacketSize(ab, file.Read(ab, sizeof ab));
}

TransportStreamInfo AnalyzeTransportStream(CFile& file, unsigned nPacketSize) {
    if (nPacketSize == 0) nPacketSize = DetectTransportPacketSize(file);
    TransportStreamInfo info;
    info.nPacketSize = nPacketSize;
    if (nPacketSize != 188 && nPacketSize != 192 && nPacketSize != 204) return info;
    PacketWalker walker(file, nPacketSize);
    TransportAnalysis analysis(info);
    const unsigned char* p = nullptr;
    uint64_t nOffset = 0;
    bool bWalkedOut = true;
    while (walker.Next(p, nOffset)) {
        if (!analysis.Packet(p, nOffset)) {
            bWalkedOut = false;
            break;
        }
        if (analysis.HasMapTable()) walker.Extend(kTransportPesReachBytes);
    }
    analysis.Finish();
    info.bReachLimited = bWalkedOut && walker.StoppedAtReach() ? 1 : 0;
    return info;
}
