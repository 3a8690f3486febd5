// SPDX-License-Identifier: MIT
#include "TransportPacket.h"

#include <array>

bool ParseTransportPacket(const unsigned char* p, TransportPacket& packet) {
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

namespace {

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

uint32_t SectionCrc32(const unsigned char* p, size_t n) {
    static const std::array<uint32_t, 256> kTable = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = (c << 8) ^ kTable[((c >> 24) ^ p[i]) & 0xFF];
    return c;
}
