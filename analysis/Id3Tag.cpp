// SPDX-License-Identifier: MIT
#include "Id3Tag.h"

#include "CFile.h"

uint32_t Id3v2TagLength(const unsigned char abHeader[10]) {
    const unsigned char* b = abHeader;
    if (b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
    if (b[3] < 2 || b[3] > 4 || b[4] == 0xFF) return 0;
    if ((b[6] | b[7] | b[8] | b[9]) & 0x80) return 0;
    const uint32_t nSize = (static_cast<uint32_t>(b[6]) << 21) | (static_cast<uint32_t>(b[7]) << 14) |
                           (static_cast<uint32_t>(b[8]) << 7) | b[9];
    const bool bFooter = b[3] == 4 && (b[5] & 0x10) != 0;
    return 10 + nSize + (bFooter ? 10 : 0);
}

int64_t SkipId3v2Tags(CFile& file, int64_t nOffset) {
    constexpr int kMaxTags = 16;  // taggers chain two or three at most
    for (int nTag = 0; nTag < kMaxTags; ++nTag) {
        unsigned char ab[10] = {};
        file.Seek(nOffset, CFile::begin);
        if (file.Read(ab, 10) < 10) return nOffset;
        const uint32_t nLength = Id3v2TagLength(ab);
        if (nLength == 0) return nOffset;
        nOffset += nLength;
    }
    return nOffset;
}
