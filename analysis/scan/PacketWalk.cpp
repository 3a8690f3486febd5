// SPDX-License-Identifier: MIT
#include "PacketWalk.h"

#include "PackHeader.h"
#include "PrefixList.h"
#include "StartCodes.h"
#include "TransportPacket.h"
#include "scan/Timestamp.h"
#include "scan/TransportWalk.h"

#include <algorithm>

namespace {

// The next 00 00 01 at or after i with its code byte, or else n - 3 (the
// last three bytes may begin one that the next buffer completes) or i when
// that is later: bytes before i were walked already, and a packet that ends
// just before the buffer's end must not have its last bytes taken for the
// start of a prefix.
size_t NextPrefix(PrefixList& list, size_t n, size_t i) {
    const uint32_t q = list.Next(static_cast<uint32_t>(std::min<size_t>(i, UINT32_MAX)));
    if (q != PrefixList::kNone) return q;
    return std::max(i, n >= 3 ? n - 3 : size_t{0});
}

// The SCR base of a pack header at p (from its start code), of either form.
uint64_t PackClock(const unsigned char* p, int nForm) {
    if (nForm == 2)
        return (uint64_t{p[4] & 0x38u} << 27) | (uint64_t{p[4] & 3u} << 28) | (uint64_t{p[5]} << 20) |
               (uint64_t{p[6] & 0xF8u} << 12) | (uint64_t{p[6] & 3u} << 13) | (uint64_t{p[7]} << 5) |
               (p[8] >> 3);
    return ReadPesTimestamp(p + 4);
}

}  // namespace

int ReadPesHeader(const unsigned char* p, size_t n, bool& bPts, uint64_t& nPts) {
    bPts = false;
    if (n < 9) return -1;
    if (HasNoPesHeader(p[3])) return 6;
    if ((p[6] & 0xC0) == 0x80) {
        const size_t nData = 9u + p[8];
        if (nData > n) return -1;
        if ((p[7] & 0x80) && p[8] >= 5) {
            bPts = true;
            nPts = ReadPesTimestamp(p + 9);
        }
        return static_cast<int>(nData);
    }
    size_t i = 6;
    for (unsigned nStuffing = 0; i < n && p[i] == 0xFF; ++i)
        if (++nStuffing > kMaxPacketStuffing) return -1;
    if (i < n && (p[i] & 0xC0) == 0x40) i += 2;
    if (i >= n) return -1;
    const unsigned nTop = p[i] >> 4;
    size_t nLen = 0;
    if (nTop == 2) nLen = 5;
    else if (nTop == 3) nLen = 10;
    else if (p[i] == 0x0F) nLen = 1;
    else return -1;
    if (i + nLen > n) return -1;
    if (nLen > 1) {
        bPts = true;
        nPts = ReadPesTimestamp(p + i);
    }
    return static_cast<int>(i + nLen);
}

size_t WalkProgramPackets(const unsigned char* p, size_t n, int64_t nBase, bool bFinal, PacketSink& sink,
                          PrefixList* pPrefixes) {
    PrefixList own;
    PrefixList& list = pPrefixes != nullptr ? *pPrefixes : own;
    list.Reset(p, n);
    return WalkProgramPacketsIn(p, n, 0, nBase, bFinal, sink, list);
}

size_t WalkProgramPacketsIn(const unsigned char* p, size_t n, size_t nFrom, int64_t nBase, bool bFinal,
                            PacketSink& sink, PrefixList& list, size_t nStop) {
    size_t i = nFrom;
    while (true) {
        i = NextPrefix(list, n, i);
        if (i >= nStop) return i;
        if (i + 4 > n) return bFinal ? n : i;
        const uint8_t code = p[i + 3];
        if (code == kPackStartCode) {
            if (i + 14 > n) return bFinal ? n : i;
            const int nForm = PackHeaderForm(p[i + 4]);
            if (nForm == 0) {
                i += 4;
                continue;
            }
            sink.OnClock(nBase + static_cast<int64_t>(i), PackClock(p + i, nForm), -1);
            sink.OnPack(nBase + static_cast<int64_t>(i), p + i, nForm);
            i += nForm == 2 ? Mpeg2PackHeaderLength(p[i + 13]) : 12u;
            continue;
        }
        if (code < 0xBB) {  // the end code, or a video start code outside any packet
            i += 4;
            continue;
        }
        if (i + 6 > n) return bFinal ? n : i;
        const size_t nLen = 6u + ((size_t{p[i + 4]} << 8) | p[i + 5]);
        if (i + nLen > n) {
            if (!bFinal) return i;
            // A packet cut short by the end of the file: its bytes are not
            // counted, but its stream learns that it ends cut.
            WalkedPacket packet;
            packet.nStreamId = code;
            packet.nOffset = nBase + static_cast<int64_t>(i);
            packet.bCut = true;
            packet.bUnitStart = false;
            bool bPts = false;
            uint64_t nPts = 0;
            const int nData = ReadPesHeader(p + i, n - i, bPts, nPts);
            if (code == 0xBD && nData >= 0 && i + static_cast<size_t>(nData) < n) packet.nSubStreamId = p[i + nData];
            sink.OnPacket(packet);
            i += 4;
            continue;
        }
        if (code == 0xBB) {
            sink.OnSystemHeader(nBase + static_cast<int64_t>(i), nLen);
        } else {
            WalkedPacket packet;
            packet.nStreamId = code;
            packet.nOffset = nBase + static_cast<int64_t>(i);
            packet.nPacketBytes = nLen;
            packet.pPrefixes = &list;
            const int nData = ReadPesHeader(p + i, nLen, packet.bPts, packet.nPts);
            if (nData >= 0) {
                packet.pPayload = p + i + nData;
                packet.nPayload = nLen - static_cast<size_t>(nData);
                if (code == 0xBD && packet.nPayload > 0) packet.nSubStreamId = packet.pPayload[0];
                sink.OnPacket(packet);
            }
        }
        i += nLen;
    }
}

size_t WalkTransportPackets(const unsigned char* p, size_t n, int64_t nBase, unsigned nPacketSize, bool bFinal,
                            PacketSink& sink, PrefixList* pPrefixes) {
    PrefixList own;
    return WalkTransportPacketsWith(p, n, nBase, nPacketSize, bFinal, sink, pPrefixes != nullptr ? *pPrefixes : own);
}
