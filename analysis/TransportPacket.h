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
// runs past the packet or its control field has the reserved value.
bool ParseTransportPacket(const unsigned char* p, TransportPacket& packet);

// The CRC-32 of the program tables (polynomial 0x04C11DB7, all ones at the
// start, not reflected). Over a whole section, its CRC field included, it is
// 0 when the section is intact.
uint32_t SectionCrc32(const unsigned char* p, size_t n);
