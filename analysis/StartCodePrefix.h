// SPDX-License-Identifier: MIT
// The scan for a start-code prefix (00 00 01) in bytes that lie in memory,
// the inner loop of the start-code searches.
#pragma once

#include <cstdint>

// The first p >= nFrom with 00 00 01 at p and a code byte after it
// (p + 4 <= n), or -1. The best variant this processor runs.
int FindPrefix(const unsigned char* b, uint32_t nFrom, uint32_t n);

// The variants, each with the same result, for the tests: byte by byte, and
// (on x86) with 16-byte and 32-byte vectors; a variant this processor does
// not run is null.
using FindPrefixFn = int (*)(const unsigned char* b, uint32_t nFrom, uint32_t n);
struct PrefixScan {
    const char* pszName;
    FindPrefixFn pfnFind;
};
extern const PrefixScan kPrefixScans[3];

// Every p in [nFrom, n - 3) with 00 00 01 at p (its code byte then lies
// before n), ascending, written to pOut; returns how many. pOut holds
// (n - nFrom) / 3 + 1 at least: two prefixes lie three bytes apart at the
// least. Reads no byte at or past n. The best variant this processor runs.
uint32_t ListPrefixes(const unsigned char* b, uint32_t nFrom, uint32_t n, uint32_t* pOut);

using ListPrefixesFn = uint32_t (*)(const unsigned char* b, uint32_t nFrom, uint32_t n, uint32_t* pOut);
struct PrefixLister {
    const char* pszName;
    ListPrefixesFn pfnList;
};
// Byte by byte, with 32-byte and with 64-byte vectors (null where this
// processor runs neither).
extern const PrefixLister kPrefixListers[3];
