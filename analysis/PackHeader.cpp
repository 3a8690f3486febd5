// SPDX-License-Identifier: MIT
#include "PackHeader.h"

int PackHeaderForm(uint8_t nByteAfterCode) {
    if ((nByteAfterCode & 0xC0) == 0x40) return 2;
    if ((nByteAfterCode & 0xF0) == 0x20) return 1;
    return 0;
}

int PacketHeaderLength(const unsigned char* p, size_t n) {
    if (n >= 3 && (p[0] & 0xC0) == 0x80) {
        const size_t nLength = 3u + p[2];
        return nLength <= n ? static_cast<int>(nLength) : -1;
    }
    size_t i = 0;
    while (i < n && p[i] == 0xFF) {
        if (++i > kMaxPacketStuffing) return -1;
    }
    if (i < n && (p[i] & 0xC0) == 0x40) i += 2;  // STD buffer field
    if (i >= n) return -1;
    size_t nTime;
    switch (p[i] >> 4) {
    case 0: nTime = 1; break;
    case 2: nTime = 5; break;
    case 3: nTime = 10; break;
    default: return -1;
    }
    return i + nTime <= n ? static_cast<int>(i + nTime) : -1;
}
