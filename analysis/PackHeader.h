// SPDX-License-Identifier: MIT
// The two forms of the pack header and of the packet header: MPEG-1 system
// streams and MPEG-2 program streams.
#pragma once

#include <cstddef>
#include <cstdint>

// The form of the pack header whose start code is followed by this byte:
// 1 for MPEG-1 (top four bits 0010), 2 for MPEG-2 (top two bits 01), 0 for
// neither.
int PackHeaderForm(uint8_t nByteAfterCode);

// Length of an MPEG-2 pack header from its start code on: 14 bytes and the
// stuffing length in the low three bits of byte 13.
inline uint32_t Mpeg2PackHeaderLength(uint8_t nByte13) { return 14u + (nByte13 & 7u); }

// The MPEG-1 limit on stuffing bytes before a packet header.
constexpr unsigned kMaxPacketStuffing = 16;

// Length of the packet header that p[0..n) begins with, counted from the
// byte after packet_length to the first data byte: the MPEG-2 form (top two
// bits 10: three bytes and the header data length), or the MPEG-1 form
// (at most 16 stuffing bytes, an STD buffer field, no time stamp, PTS or PTS
// and DTS). -1 when it is neither or is longer than the n bytes.
int PacketHeaderLength(const unsigned char* p, size_t n);
