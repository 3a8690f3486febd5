// SPDX-License-Identifier: MIT
// One 188-byte MPEG-2 transport packet: its header, adaptation field and
// payload; and the CRC that the program tables carry.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr unsigned kTransportPacketBytes = 188;
constexpr unsigned char kTransportSyncByte = 0x47;
constexpr uint16_t kProgramAssociationPid = 0x0000;
constexpr uint16_t kNullPacketPid = 0x1FFF;

struct TransportPacket {
    uint16_t nPid = 0;
    bool bError = false;          // transport_error_indicator: the packet is damaged
    bool bPayloadStart = false;   // payload_unit_start_indicator
    uint8_t nScrambling = 0;      // transport_scrambling_control; 0 is clear
    uint8_t nContinuity = 0;      // continuity_counter
    bool bDiscontinuity = false;  // discontinuity_indicator: the counter may jump here
    const unsigned char* pPayload = nullptr;
    unsigned nPayload = 0;  // 0 when the packet carries none (PCR-only, stuffing)
};

// Reads the packet whose sync byte is p[0]. False when its adaptation field
// runs past the packet or its control field has the reserved value. Inline:
// the whole-file pass reads millions of packets with it.
inline bool ParseTransportPacket(const unsigned char* p, TransportPacket& packet) {
    packet = TransportPacket{};
    packet.bError = (p[1] & 0x80) != 0;
    packet.bPayloadStart = (p[1] & 0x40) != 0;
    packet.nPid = static_cast<uint16_t>(((p[1] & 0x1F) << 8) | p[2]);
    packet.nScrambling = static_cast<uint8_t>(p[3] >> 6);
    const unsigned nControl = (p[3] >> 4) & 3;
    packet.nContinuity = static_cast<uint8_t>(p[3] & 0x0F);
    if (nControl == 0) return false;

    unsigned nStart = 4;
    if (nControl & 2) {
        const unsigned nLength = p[4];
        nStart = 5 + nLength;
        if (nStart > kTransportPacketBytes) return false;
        if (nLength > 0) packet.bDiscontinuity = (p[5] & 0x80) != 0;
    }
    if ((nControl & 1) && nStart < kTransportPacketBytes) {
        packet.pPayload = p + nStart;
        packet.nPayload = kTransportPacketBytes - nStart;
    }
    return true;
}


// The CRC-32 of the program tables (polynomial 0x04C11DB7, all ones at the
// start, not reflected). Over a whole section, its CRC field included, it is
// 0 when the section is intact.
uint32_t SectionCrc32(const unsigned char* p, size_t n);
