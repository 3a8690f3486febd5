// SPDX-License-Identifier: MIT
// The packets of a system, program or transport stream held in memory, one
// buffer at a time: each packet's stream, time stamp and payload, and the
// clock references (SCR, PCR) between them. The quick reading walks the two
// ends of a file with it, the whole-file pass every block.
#pragma once

#include <cstddef>
#include <cstdint>

class PrefixList;

struct WalkedPacket {
    int nStreamId = -1;     // PES stream_id
    int nSubStreamId = -1;  // private stream 1: the first data byte
    int nPid = -1;          // transport stream
    int64_t nOffset = 0;    // file offset of the packet (of the transport packet)
    bool bUnitStart = true; // a PES header begins here (transport: payload_unit_start)
    bool bPts = false;
    uint64_t nPts = 0;
    const unsigned char* pPayload = nullptr;  // the stream's bytes in this packet
    size_t nPayload = 0;
    size_t nPacketBytes = 0;  // the whole packet, headers included
    bool bCut = false;        // the end of the file cut the packet short: no payload given
    // The start-code prefixes of the buffer the payload lies in, for a sink
    // that wants those of the payload (PrefixList::Within), or null.
    PrefixList* pPrefixes = nullptr;
};

class PacketSink {
public:
    virtual ~PacketSink() = default;
    virtual void OnPacket(const WalkedPacket& packet) = 0;
    // A system clock reference (pack header) or a program clock reference
    // (adaptation field), its 33-bit 90 kHz base.
    virtual void OnClock(int64_t nOffset, uint64_t nBase, int nPid) = 0;
    // A pack header at p (from its start code; 14 bytes at least), nForm 1
    // or 2 for MPEG-1 or MPEG-2; a system header of nBytes from its start
    // code. For the disc checks.
    virtual void OnPack(int64_t /*nOffset*/, const unsigned char* /*p*/, int /*nForm*/) {}
    virtual void OnSystemHeader(int64_t /*nOffset*/, size_t /*nBytes*/) {}
};

// Walks the packs and packets of a system or program stream in p[0, n),
// which begins at file offset nBase. Returns how many bytes it used up: all
// of them when bFinal, else up to the first packet not wholly in the buffer
// (the caller keeps the rest for the next buffer). Bytes that are no packet
// are passed over to the next start code. pPrefixes: a list to reuse for
// the buffer's prefixes (its memory kept from one buffer to the next).
size_t WalkProgramPackets(const unsigned char* p, size_t n, int64_t nBase, bool bFinal, PacketSink& sink,
                          PrefixList* pPrefixes = nullptr);
// The same from p[nFrom] (a packet's start, or the first byte) with a list
// the caller has Reset to p[0, n) and may have listed ahead; nBase is the
// file offset of p[0], the bytes used are counted from p[0] too.
// An item (pack, packet, system header) that begins at or after nStop is
// left: the walk returns where it begins.
size_t WalkProgramPacketsIn(const unsigned char* p, size_t n, size_t nFrom, int64_t nBase, bool bFinal,
                            PacketSink& sink, PrefixList& list, size_t nStop = SIZE_MAX);

// Walks the transport packets of nPacketSize bytes (188, 192 with a time
// code first, 204) in p[0, n); resynchronises on a lost sync byte. Returns
// the bytes used up, as above.
size_t WalkTransportPackets(const unsigned char* p, size_t n, int64_t nBase, unsigned nPacketSize, bool bFinal,
                            PacketSink& sink, PrefixList* pPrefixes = nullptr);

// The PES header that p[0, n) begins with (00 00 01, stream_id, length):
// the offset of its data and the PTS if it has one; -1 when the header is
// neither the MPEG-2 nor the MPEG-1 form or runs past n.
int ReadPesHeader(const unsigned char* p, size_t n, bool& bPts, uint64_t& nPts);
