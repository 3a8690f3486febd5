// SPDX-License-Identifier: MIT
#include "StreamBytes.h"

#include <cctype>

std::string HexBytes(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i < hex.size();) {
        if (std::isspace(static_cast<unsigned char>(hex[i]))) {
            ++i;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

std::string SystemStart(int nHeaderLengthLow, uint32_t nRateBound, int nByte21, int nByte22) {
    std::string s = HexBytes("00 00 01 BA 21 00 01 00 01 80 1B 91  00 00 01 BB");
    const uint32_t h[8] = {0x00,
                           static_cast<uint32_t>(nHeaderLengthLow),
                           0x80 | (nRateBound >> 15),
                           (nRateBound >> 7) & 0xFF,
                           ((nRateBound & 0x7F) << 1) | 1,
                           static_cast<uint32_t>(nByte21),
                           static_cast<uint32_t>(nByte22),
                           0xFF};
    for (uint32_t b : h) s += static_cast<char>(b);
    return s;
}

std::string Packet(int nStreamId, const std::string& strData) {
    const size_t nLength = strData.size() + 1;
    std::string s = HexBytes("00 00 01");
    s += static_cast<char>(nStreamId);
    s += static_cast<char>(nLength >> 8);
    s += static_cast<char>(nLength & 0xFF);
    s += '\x0F';
    return s + strData;
}

std::string SequenceHeader(const std::string& strHex) {
    return HexBytes("00 00 01 B3 " + strHex + " 00 00 01 B8") + std::string(16, '\0');
}
