// SPDX-License-Identifier: MIT
// The transport-packet walk of PacketWalk.h as a template on the sink, so
// that a final sink's calls are direct (and inlined) for each of the
// millions of packets of a file: the whole-file pass walks with its own.
#pragma once

#include "PrefixList.h"
#include "TransportPacket.h"
#include "scan/PacketWalk.h"

// From p[nFrom] (a packet's start, or the first byte), with a list the
// caller has Reset to p[0, n); nBase is the file offset of p[0], the bytes
// used are counted from p[0] too.
template <typename Sink>
size_t WalkTransportPacketsIn(const unsigned char* p, size_t n, size_t nFrom, int64_t nBase, unsigned nPacketSize,
                              bool bFinal, Sink& sink, PrefixList& list) {
    const size_t nSync = nPacketSize == 192 ? 4 : 0;
    size_t i = nFrom;
    while (i + nPacketSize <= n) {
        // The bytes a few pages ahead, loaded while this packet is walked:
        // the processor's own prefetch stops at each page, and the pages of
        // a mapped file lie anywhere in memory. A prefetch never faults.
        for (size_t k = 0; k < nPacketSize; k += 64) __builtin_prefetch(p + i + 8192 + k);
        const unsigned char* q = p + i + nSync;
        if (q[0] != kTransportSyncByte) {  // lost: the next byte that starts two packets in a row
            ++i;
            while (i + nSync < n && p[i + nSync] != kTransportSyncByte) ++i;
            continue;
        }
        TransportPacket tp;
        const int64_t nOffset = nBase + static_cast<int64_t>(i);
        i += nPacketSize;
        if (!ParseTransportPacket(q, tp) || tp.bError) continue;
        if ((q[3] & 0x20) && q[4] >= 7 && (q[5] & 0x10)) {
            const uint64_t nPcr = (uint64_t{q[6]} << 25) | (uint64_t{q[7]} << 17) | (uint64_t{q[8]} << 9) |
                                  (uint64_t{q[9]} << 1) | (q[10] >> 7);
            sink.OnClock(nOffset, nPcr, tp.nPid);
        }
        if (tp.nPayload == 0 || tp.nScrambling != 0 || tp.nPid == kNullPacketPid || tp.nPid < 0x10) continue;
        WalkedPacket packet;
        packet.nPid = tp.nPid;
        packet.nOffset = nOffset;
        packet.nPacketBytes = nPacketSize;
        packet.bUnitStart = tp.bPayloadStart;
        packet.pPayload = tp.pPayload;
        packet.nPayload = tp.nPayload;
        packet.pPrefixes = &list;
        if (packet.bUnitStart) {
            const unsigned char* r = packet.pPayload;
            // A table section, not a PES packet.
            if (packet.nPayload < 6 || r[0] != 0 || r[1] != 0 || r[2] != 1) continue;
            packet.nStreamId = r[3];
            const int nData = ReadPesHeader(r, packet.nPayload, packet.bPts, packet.nPts);
            if (nData < 0) continue;
            packet.pPayload += nData;
            packet.nPayload -= static_cast<size_t>(nData);
        }
        sink.OnPacket(packet);
    }
    return bFinal ? n : i;
}

template <typename Sink>
size_t WalkTransportPacketsWith(const unsigned char* p, size_t n, int64_t nBase, unsigned nPacketSize, bool bFinal,
                                Sink& sink, PrefixList& list) {
    list.Reset(p, n);
    return WalkTransportPacketsIn(p, n, 0, nBase, nPacketSize, bFinal, sink, list);
}
