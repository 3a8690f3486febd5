// SPDX-License-Identifier: MIT
// The data chunk of a RIFF CDXA file (a Video CD or Super Video CD track as
// the disc's file system presents it): raw 2352-byte Mode 2 sectors, each 24
// bytes of sync and header, 2324 bytes of data, 4 bytes of error detection.
#pragma once

#include <cstdint>

class CFile;

constexpr uint32_t kCdxaSectorSize = 2352;
constexpr uint32_t kCdxaSectorHeader = 24;
constexpr uint32_t kCdxaSectorData = 2324;

// File offset of the data of sector nSector of a data chunk at nDataOffset.
inline uint64_t CdxaSectorDataOffset(uint64_t nDataOffset, uint64_t nSector) {
    return nDataOffset + nSector * kCdxaSectorSize + kCdxaSectorHeader;
}

// The file offset of the first pack start code (00 00 01 BA) inside a
// sector's data, over the sectors that begin within nMaxBytes of the data
// chunk; -1 when there is none. A disc track opens with empty sectors, so the
// first pack is rarely in the first one.
int64_t FindCdxaFirstPack(CFile& file, uint64_t nDataOffset, uint64_t nMaxBytes);
