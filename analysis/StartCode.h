// SPDX-License-Identifier: MIT
// Searches of the open file (or a payload read like it) for a start code: 00 00 01 and a code byte.
// Each reads 2048-byte blocks from the current position, the blocks
// overlapping by three bytes, and leaves the file just after the four bytes
// of the code found, or at its end when none is found.
#pragma once

#include <cstdint>

class CReader;

// The bound that the system stream's packet search and the Video page's
// search for the sequence header put on one search: every real stream meets
// a start code long before, and a damaged file of many gigabytes is not read
// to its end.
constexpr uint64_t kStartCodeSearchBytes = uint64_t{1} << 30;

// A code byte of 0x40 or above; returns it, or 0 when none is found.
// nMaxBytes bounds the search: after that many bytes without a start code
// it ends with none found, the file standing about there.
uint8_t FindStreamStartCode(CReader& file, uint64_t nMaxBytes = UINT64_MAX);
// Only the code byte given; returns nonzero when found. nMaxBytes as above.
int FindGivenStartCode(CReader& file, uint8_t nCode, uint64_t nMaxBytes = UINT64_MAX);
// Any code byte, 0x00 included; returns it, 0 also when none is found.
uint8_t FindAnyStartCode(CReader& file);

// How the searches split a mapped view of n bytes, past its head, among
// the threads this process can use: the parts' number, 0 when the view is
// scanned in one; part k holds the prefixes that begin in [pStarts[k],
// pStarts[k + 1]). pStarts holds kMaxSearchParts + 1.
constexpr unsigned kMaxSearchParts = 4;
unsigned SearchParts(uint32_t n, uint32_t* pStarts);
