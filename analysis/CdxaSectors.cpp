// SPDX-License-Identifier: MIT
#include "CdxaSectors.h"

#include "CFile.h"

int64_t FindCdxaFirstPack(CFile& file, uint64_t nDataOffset, uint64_t nMaxBytes) {
    unsigned char ab[kCdxaSectorData];
    for (uint64_t nSector = 0; nSector * kCdxaSectorSize < nMaxBytes; ++nSector) {
        const uint64_t nAt = CdxaSectorDataOffset(nDataOffset, nSector);
        file.Seek(static_cast<int64_t>(nAt), CFile::begin);
        const uint32_t n = file.Read(ab, kCdxaSectorData);
        for (uint32_t i = 0; i + 4 <= n; ++i)
            if (ab[i] == 0x00 && ab[i + 1] == 0x00 && ab[i + 2] == 0x01 && ab[i + 3] == 0xBA)
                return static_cast<int64_t>(nAt + i);
        if (n < kCdxaSectorData) break;  // the file ends in this sector
    }
    return -1;
}
