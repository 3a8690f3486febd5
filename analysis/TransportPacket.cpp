// SPDX-License-Identifier: MIT
#include "TransportPacket.h"

#include <array>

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
