// SPDX-License-Identifier: MIT
// The streams of a transport stream: every program of the association table
// and every elementary stream of each map table, with the format its stream
// type, its descriptors or its PES stream id tell, and the first bytes of
// its payload.
#include "StreamList.h"

#include "CFile.h"
#include "StartCodes.h"
#include "StreamWalk.h"
#include "TransportPacket.h"
#include "TransportSections.h"
#include "TransportStream.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr size_t kBlock = 64u << 10;

uint16_t Pid13(const unsigned char* p) { return static_cast<uint16_t>(((p[0] & 0x1F) << 8) | p[1]); }
size_t Length12(const unsigned char* p) { return static_cast<size_t>(((p[0] & 0x0F) << 8) | p[1]); }

// What a map table's stream type and descriptors say.
struct Declared {
    StreamKind nKind = StreamKind::Data;
    StreamFormat nFormat = StreamFormat::Unknown;
};

Declared ByDescriptors(const unsigned char* p, size_t n, std::string& strLanguage, bool& bHdmv) {
    Declared d;
    bool bFound = false;
    auto set = [&](StreamKind k, StreamFormat f) {
        if (!bFound) d = {k, f}, bFound = true;
    };
    for (size_t i = 0; i + 2 <= n;) {
        const unsigned nTag = p[i];
        const size_t nLength = p[i + 1];
        if (i + 2 + nLength > n) break;
        const unsigned char* b = p + i + 2;
        if (nTag == 0x0A && nLength >= 3 && strLanguage.empty()) {
            strLanguage.assign(reinterpret_cast<const char*>(b), 3);
        } else if (nTag == 0x05 && nLength >= 4) {
            if (std::memcmp(b, "AC-3", 4) == 0) set(StreamKind::Audio, StreamFormat::Ac3);
            else if (std::memcmp(b, "EAC3", 4) == 0) set(StreamKind::Audio, StreamFormat::Eac3);
            else if (std::memcmp(b, "DTS", 3) == 0) set(StreamKind::Audio, StreamFormat::Dts);
            else if (std::memcmp(b, "HEVC", 4) == 0) set(StreamKind::Video, StreamFormat::Hevc);
            else if (std::memcmp(b, "HDMV", 4) == 0) bHdmv = true;
        } else if (nTag == 0x6A || nTag == 0x81) {
            set(StreamKind::Audio, StreamFormat::Ac3);
        } else if (nTag == 0x7A || nTag == 0xCC) {
            set(StreamKind::Audio, StreamFormat::Eac3);
        } else if (nTag == 0x7B) {
            set(StreamKind::Audio, StreamFormat::Dts);
        } else if (nTag == 0x7C) {
            set(StreamKind::Audio, StreamFormat::Aac);
        } else if (nTag == 0x59) {
            set(StreamKind::Subtitle, StreamFormat::DvbSubtitles);
        } else if (nTag == 0x56 || nTag == 0x46) {
            set(StreamKind::Subtitle, StreamFormat::Teletext);
        }
        i += 2 + nLength;
    }
    return d;
}

Declared ByStreamType(uint8_t nType, bool bHdmv) {
    switch (nType) {
    case 0x01:
    case 0x02: return {StreamKind::Video, StreamFormat::MpegVideo};
    case 0x03:
    case 0x04: return {StreamKind::Audio, StreamFormat::MpegAudio};
    case 0x0F: return {StreamKind::Audio, StreamFormat::Aac};
    case 0x1B: return {StreamKind::Video, StreamFormat::H264};
    case 0x24: return {StreamKind::Video, StreamFormat::Hevc};
    case 0x81: return {StreamKind::Audio, StreamFormat::Ac3};   // ATSC and Blu-ray
    case 0x87: return {StreamKind::Audio, StreamFormat::Eac3};  // ATSC
    default: break;
    }
    if (bHdmv) {
        switch (nType) {
        case 0x80: return {StreamKind::Audio, StreamFormat::Lpcm};  // Blu-ray's own LPCM, not the DVD form
        case 0x82:
        case 0x85:
        case 0x86: return {StreamKind::Audio, StreamFormat::Dts};
        case 0x84: return {StreamKind::Audio, StreamFormat::Eac3};
        case 0x90: return {StreamKind::Subtitle, StreamFormat::Unknown};
        default: break;
        }
    }
    return {};
}

class TransportWalk {
public:
    TransportWalk(FileStreams& out, unsigned nSync) : m_out(out), m_nSync(nSync) {}

    // p: the packet's sync byte; nPacketOffset: the file offset of the
    // packet (of its time code in 192-byte packets).
    void Packet(const unsigned char* p, uint64_t nPacketOffset) {
        TransportPacket packet;
        if (!ParseTransportPacket(p, packet) || packet.bError || packet.nPid == kNullPacketPid) return;
        m_nPayloadOffset = static_cast<int64_t>(nPacketOffset + m_nSync) + (packet.pPayload - p);
        if (packet.nPid == kProgramAssociationPid) {
            m_pat.Feed(packet, [this](const unsigned char* s, size_t n) { Association(s, n); });
            return;
        }
        auto map = m_maps.find(packet.nPid);
        if (map != m_maps.end()) {
            map->second.Feed(packet, [this](const unsigned char* s, size_t n) { MapTable(s, n); });
        }
        if (m_bTables) {
            for (size_t k = 0; k < m_out.streams.size(); ++k)
                if (m_out.streams[k].nPid == packet.nPid) Pes(m_out.streams[k], m_pes[k], packet, nPacketOffset);
        } else {
            Unlisted(packet, nPacketOffset);
        }
    }

    // Every table read and every stream's payload kept.
    bool Done() const {
        if (!m_bTables || m_nMapsRead < m_programs.size()) return false;
        for (size_t k = 0; k < m_out.streams.size(); ++k)
            if (!m_pes[k].bDone) return false;
        return true;
    }

    void Finish() {
        if (!m_bTables) {  // no map table in reach: the streams found by their packets
            m_out.streams = std::move(m_unlisted);
            m_pes = std::move(m_unlistedPes);
        }
        for (StreamEntry& e : m_out.streams) {
            if (e.nOffset < 0 && e.strReason.empty()) e.strReason = "no packet within reach";
            DecodeStream(e);
        }
    }

private:
    struct PesState {
        bool bStarted = false;  // a PES packet began
        bool bInHeader = false;
        bool bDone = false;
        std::vector<unsigned char> abHeader;
        int nLast = -1;
    };

    void Association(const unsigned char* s, size_t n) {
        if (s[0] != 0x00 || !(s[5] & 0x01) || m_bAssociation) return;
        for (size_t i = 8; i + 4 <= n - 4; i += 4) {
            const uint16_t nNumber = static_cast<uint16_t>((s[i] << 8) | s[i + 1]);
            if (nNumber == 0) continue;  // the network information table
            if (std::any_of(m_programs.begin(), m_programs.end(), [&](auto& q) { return q.first == nNumber; }))
                continue;
            m_programs.emplace_back(nNumber, Pid13(s + i + 2));
            m_maps.emplace(Pid13(s + i + 2), SectionAssembler{});
        }
        if (s[6] == s[7]) m_bAssociation = true;  // the last section
    }

    void MapTable(const unsigned char* s, size_t n) {
        if (s[0] != 0x02 || !(s[5] & 0x01)) return;
        const int nProgram = (s[3] << 8) | s[4];
        if (std::find(m_mapsRead.begin(), m_mapsRead.end(), nProgram) != m_mapsRead.end()) return;
        if (std::none_of(m_programs.begin(), m_programs.end(), [&](auto& q) { return q.first == nProgram; })) return;
        const size_t nEnd = n - 4;
        const size_t nInfo = Length12(s + 10);
        if (12 + nInfo > nEnd) return;
        std::string strIgnored;
        bool bHdmv = false;
        ByDescriptors(s + 12, nInfo, strIgnored, bHdmv);
        // Streams in program order: this program's go after the earlier ones.
        std::vector<StreamEntry> v;
        for (size_t i = 12 + nInfo; i + 5 <= nEnd;) {
            StreamEntry e;
            e.nStreamType = s[i];
            e.nPid = Pid13(s + i + 1);
            e.nProgram = nProgram;
            const size_t nEsInfo = Length12(s + i + 3);
            if (i + 5 + nEsInfo > nEnd) break;
            bool bStreamHdmv = bHdmv;
            const Declared byDesc = ByDescriptors(s + i + 5, nEsInfo, e.strLanguage, bStreamHdmv);
            const Declared byType = ByStreamType(s[i], bStreamHdmv);
            const Declared d =
                byType.nFormat != StreamFormat::Unknown || byType.nKind != StreamKind::Data ? byType : byDesc;
            e.nKind = d.nKind, e.nFormat = d.nFormat;
            v.push_back(std::move(e));
            i += 5 + nEsInfo;
        }
        m_mapsRead.push_back(nProgram);
        ++m_nMapsRead;
        // In the association table's order of programs; what the streams
        // of earlier maps gathered stays theirs.
        std::vector<StreamEntry> all;
        std::vector<PesState> pes;
        for (const auto& q : m_programs) {
            for (size_t k = 0; k < m_out.streams.size(); ++k)
                if (m_out.streams[k].nProgram == q.first) {
                    all.push_back(std::move(m_out.streams[k]));
                    pes.push_back(std::move(m_pes[k]));
                }
            if (q.first == nProgram)
                for (StreamEntry& e : v) {
                    all.push_back(std::move(e));
                    pes.emplace_back();
                }
        }
        m_out.streams = std::move(all);
        m_pes = std::move(pes);
        m_bTables = true;
    }

    // A stream not yet in the list: follows the PIDs whose packets start PES
    // packets, for a file without tables in reach.
    void Unlisted(const TransportPacket& packet, uint64_t nPacketOffset) {
        auto it = std::find_if(m_unlisted.begin(), m_unlisted.end(),
                               [&](const StreamEntry& e) { return e.nPid == packet.nPid; });
        if (it == m_unlisted.end()) {
            if (!packet.bPayloadStart || packet.nPayload < 4 ||
                std::memcmp(packet.pPayload, kStartCodePrefix, 3) != 0 || m_unlisted.size() >= 32)
                return;
            StreamEntry e;
            e.nPid = packet.nPid;
            m_unlisted.push_back(std::move(e));
            m_unlistedPes.emplace_back();
            it = m_unlisted.end() - 1;
        }
        Pes(*it, m_unlistedPes[static_cast<size_t>(it - m_unlisted.begin())], packet, nPacketOffset);
    }

    // The PES packets of one stream: the first one's stream id and offset,
    // and the data behind each header, until enough is kept or a packet is lost.
    void Pes(StreamEntry& e, PesState& st, const TransportPacket& packet, uint64_t nPacketOffset) {
        if (st.bDone || packet.nPayload == 0) return;
        if (packet.nScrambling != 0) {
            if (e.strReason.empty()) e.strReason = "scrambled";
            st.bDone = true;
            return;
        }
        if (st.nLast >= 0 && packet.nContinuity == st.nLast) return;
        const bool bGap = st.nLast >= 0 && packet.nContinuity != ((st.nLast + 1) & 0x0F) && !packet.bDiscontinuity;
        st.nLast = packet.nContinuity;
        if (bGap && st.bStarted) {
            st.bDone = !e.abPayload.empty();
            st.bStarted = st.bInHeader = false;
            if (st.bDone) return;
        }
        const unsigned char* p = packet.pPayload;
        size_t n = packet.nPayload;
        if (packet.bPayloadStart) {
            if (n < 4 || std::memcmp(p, kStartCodePrefix, 3) != 0) {
                st.bStarted = false;
                return;
            }
            if (e.nStreamId < 0) {
                e.nStreamId = p[3];
                e.nOffset = static_cast<int64_t>(nPacketOffset);
                Adopt(e);
            }
            st.bStarted = st.bInHeader = true;
            st.abHeader.clear();
        }
        if (!st.bStarted) return;
        if (st.bInHeader) {
            size_t i = 0;
            while (i < n) {
                st.abHeader.push_back(p[i++]);
                const size_t nHave = st.abHeader.size();
                if (nHave < 6) continue;
                if (HasNoPesHeader(st.abHeader[3])) break;
                if (nHave >= 9 && nHave == 9 + size_t{st.abHeader[8]}) break;
                if (nHave == 7 && (st.abHeader[6] & 0xC0) != 0x80) {  // not the MPEG-2 form
                    st.bStarted = false;
                    return;
                }
            }
            const size_t nHave = st.abHeader.size();
            const bool bComplete =
                nHave >= 6 && (HasNoPesHeader(st.abHeader[3]) || (nHave >= 9 && nHave == 9 + size_t{st.abHeader[8]}));
            if (!bComplete) return;
            st.bInHeader = false;
            p += i, n -= i;
        }
        if (e.abPayload.empty() && n > 0) e.nPayloadOffset = m_nPayloadOffset + (p - packet.pPayload);
        AppendPayload(e, p, n);
        if (PayloadFull(e)) st.bDone = true;
    }

    // A private stream (0x06) whose descriptors say nothing: its PES stream
    // id tells MPEG audio and video. A stream found without tables likewise.
    static void Adopt(StreamEntry& e) {
        if (e.nFormat != StreamFormat::Unknown) return;
        if (e.nStreamType != 0x06 && e.nStreamType >= 0) return;
        const auto id = static_cast<uint8_t>(e.nStreamId);
        if (IsPesAudioStreamId(id)) e.nKind = StreamKind::Audio, e.nFormat = StreamFormat::MpegAudio;
        else if (IsPesVideoStreamId(id)) e.nKind = StreamKind::Video, e.nFormat = StreamFormat::MpegVideo;
        else return;
        e.bFormatFromStreamId = true;
    }

    FileStreams& m_out;
    const unsigned m_nSync;
    int64_t m_nPayloadOffset = 0;  // of the current packet's payload
    SectionAssembler m_pat;
    bool m_bAssociation = false;
    std::vector<std::pair<int, uint16_t>> m_programs;  // number, map PID
    std::map<uint16_t, SectionAssembler> m_maps;
    std::vector<int> m_mapsRead;
    size_t m_nMapsRead = 0;
    bool m_bTables = false;
    std::vector<PesState> m_pes;
    std::vector<StreamEntry> m_unlisted;
    std::vector<PesState> m_unlistedPes;
};

}  // namespace

FileStreams FindTransportStreams(CFile& file) {
    FileStreams result;
    const unsigned nSize = DetectTransportPacketSize(file);
    if (nSize != 188 && nSize != 192 && nSize != 204) return result;
    const unsigned nSync = nSize == 192 ? 4 : 0;
    TransportWalk walk(result, nSync);
    std::vector<unsigned char> ab(kBlock);
    size_t nHave = 0;
    uint64_t nBase = 0, nRead = 0;
    file.Seek(0, CFile::begin);
    for (;;) {
        while (nHave < ab.size() && nRead < kTransportReachBytes) {
            const uint32_t n = file.Read(ab.data() + nHave, static_cast<uint32_t>(ab.size() - nHave));
            if (n == 0) break;
            nHave += n, nRead += n;
        }
        size_t i = 0;
        while (i + nSize <= nHave) {
            const unsigned char* p = ab.data() + i;
            // A packet counts where its sync byte stands and the next one's
            // does too (or the data end there); elsewhere on byte by byte.
            if (p[nSync] != kTransportSyncByte ||
                (i + 2 * size_t{nSize} <= nHave && p[nSize + nSync] != kTransportSyncByte)) {
                ++i;
                continue;
            }
            walk.Packet(p + nSync, nBase + i);
            i += nSize;
            if (walk.Done()) break;
        }
        if (walk.Done() || nHave < ab.size()) break;  // done, or the data end within this buffer
        std::memmove(ab.data(), ab.data() + i, nHave - i);
        nBase += i, nHave -= i;
    }
    walk.Finish();
    return result;
}
