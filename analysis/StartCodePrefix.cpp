// SPDX-License-Identifier: MIT
#include "StartCodePrefix.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANE_X86 1
#endif

namespace {

int FindPrefixPlain(const unsigned char* b, uint32_t nFrom, uint32_t n) {
    for (uint32_t p = nFrom; p + 4 <= n; ++p)
        if (b[p] == 0x00 && b[p + 1] == 0x00 && b[p + 2] == 0x01) return static_cast<int>(p);
    return -1;
}

uint32_t ListPrefixesPlain(const unsigned char* b, uint32_t nFrom, uint32_t n, uint32_t* pOut) {
    uint32_t nOut = 0;
    for (uint32_t p = nFrom; p + 4 <= n; ++p)
        if (b[p] == 0x00 && b[p + 1] == 0x00 && b[p + 2] == 0x01) pOut[nOut++] = p;
    return nOut;
}

#ifdef ORVANE_X86
// 128 positions a step. For each position p of the step, three loads from p,
// p + 1 and p + 2 give "zero, zero, one" as three byte masks ANDed together:
// the same work for every byte, so a run of zeros costs no more than
// compressed payload (a scan keyed on zero bytes stops at each pair of them),
// and the one branch a step is taken only at a prefix.
//
// The page cache's pages of a mapped file lie anywhere in memory, and the
// processor's own prefetch stops at each page; loading the bytes a few pages
// ahead keeps the memory busy while this step is compared. A prefetch never
// faults, so it may run past the end of the file's pages.
constexpr uint32_t kStep = 128;
constexpr uint32_t kAhead = 4096;

// 00 00 01 at q + k: bytes k and k + 1 are zero (their OR is) and byte k + 2 is one.
inline uint32_t Prefixes16Sse2(const unsigned char* q) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 2));
    const __m128i m = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v0, v1), _mm_setzero_si128()),
                                    _mm_cmpeq_epi8(v2, _mm_set1_epi8(1)));
    return static_cast<uint32_t>(_mm_movemask_epi8(m)) & 0xFFFF;
}

// Prefixes32(q) gives the prefixes at q .. q + 31 as the bits of a mask.
template <typename Prefixes32>
inline __attribute__((always_inline)) int FindPrefixVector(const unsigned char* b, uint32_t nFrom, uint32_t n,
                                                           Prefixes32 prefixes32) {
    uint32_t i = nFrom;
    // Loads reach i + kStep + 1, and a prefix found at i + kStep - 1 needs its
    // code byte: i + kStep + 3 <= n.
    for (; i + kStep + 3 <= n; i += kStep) {
        _mm_prefetch(reinterpret_cast<const char*>(b + i + kAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(b + i + kAhead + 64), _MM_HINT_T0);
        const uint32_t m0 = prefixes32(b + i), m1 = prefixes32(b + i + 32);
        const uint32_t m2 = prefixes32(b + i + 64), m3 = prefixes32(b + i + 96);
        if ((m0 | m1 | m2 | m3) == 0) continue;
        const uint64_t nLow = m0 | static_cast<uint64_t>(m1) << 32;
        const uint64_t nHigh = m2 | static_cast<uint64_t>(m3) << 32;
        return static_cast<int>(i + (nLow != 0 ? static_cast<uint32_t>(__builtin_ctzll(nLow))
                                               : 64 + static_cast<uint32_t>(__builtin_ctzll(nHigh))));
    }
    // The rest 32 positions a step, and the last of them (up to n - 4) in
    // one step that ends there, overlapping the positions before i: short
    // buffers (the 184-byte payloads of transport packets) are not left to
    // the byte loop, and take no more steps than their length needs.
    for (; i + 32 + 3 <= n; i += 32)
        if (const uint32_t m = prefixes32(b + i); m != 0) return static_cast<int>(i + __builtin_ctz(m));
    if (i + 4 > n) return -1;
    if (n < 32 + 3) return FindPrefixPlain(b, i, n);
    const uint32_t nLast = n - (32 + 3);  // i - nLast is 1 to 31
    if (const uint32_t m = prefixes32(b + nLast) >> (i - nLast); m != 0) return static_cast<int>(i + __builtin_ctz(m));
    return -1;
}

inline __attribute__((target("avx2"), always_inline)) uint32_t Prefixes32Avx2(const unsigned char* q) {
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 1));
    const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 2));
    const __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(v0, v1), _mm256_setzero_si256()),
                                       _mm256_cmpeq_epi8(v2, _mm256_set1_epi8(1)));
    return static_cast<uint32_t>(_mm256_movemask_epi8(m));
}

int FindPrefixSse2(const unsigned char* b, uint32_t nFrom, uint32_t n) {
    return FindPrefixVector(b, nFrom, n, [](const unsigned char* q) {
        return Prefixes16Sse2(q) | Prefixes16Sse2(q + 16) << 16;
    });
}

__attribute__((target("avx2"))) int FindPrefixAvx2(const unsigned char* b, uint32_t nFrom, uint32_t n) {
    return FindPrefixVector(
        b, nFrom, n, [](const unsigned char* q) __attribute__((target("avx2"))) { return Prefixes32Avx2(q); });
}

// The list: 64 positions a mask, four masks a step, one branch a step when
// the step holds no prefix (most of them). Prefixes64(q) gives the prefixes
// at q .. q + 63; its loads reach q + 65. The last positions (up to n - 4)
// come from one step that ends at n, overlapping the positions before, so
// that no byte past n is read and no byte loop is left.
constexpr uint32_t kListAhead = 4096;

template <typename Prefixes64>
inline __attribute__((always_inline)) uint32_t ListPrefixesVector(const unsigned char* b, uint32_t nFrom,
                                                                  uint32_t n, uint32_t* pOut,
                                                                  Prefixes64 prefixes64) {
    uint32_t* o = pOut;
    const auto emit = [&o](uint32_t nAt, uint64_t m) {
        for (; m != 0; m &= m - 1) *o++ = nAt + static_cast<uint32_t>(__builtin_ctzll(m));
    };
    uint32_t i = nFrom;
    // A step's loads reach i + 257 and its last position's code byte i + 258.
    for (; i + 256 + 3 <= n; i += 256) {
        for (uint32_t k = 0; k < 256; k += 64)
            _mm_prefetch(reinterpret_cast<const char*>(b + i + kListAhead + k), _MM_HINT_T0);
        const uint64_t m0 = prefixes64(b + i), m1 = prefixes64(b + i + 64);
        const uint64_t m2 = prefixes64(b + i + 128), m3 = prefixes64(b + i + 192);
        if ((m0 | m1 | m2 | m3) == 0) continue;
        emit(i, m0), emit(i + 64, m1), emit(i + 128, m2), emit(i + 192, m3);
    }
    for (; i + 64 + 3 <= n; i += 64) emit(i, prefixes64(b + i));
    if (i + 4 > n) return static_cast<uint32_t>(o - pOut);
    if (n < 64 + 3) return static_cast<uint32_t>(o - pOut) + ListPrefixesPlain(b, i, n, o);
    const uint32_t nLast = n - (64 + 3);  // i - nLast is 1 to 63; bit 63 is the position n - 4
    emit(nLast, prefixes64(b + nLast) & (~uint64_t{0} << (i - nLast)));
    return static_cast<uint32_t>(o - pOut);
}

__attribute__((target("avx2"))) uint32_t ListPrefixesAvx2(const unsigned char* b, uint32_t nFrom, uint32_t n,
                                                          uint32_t* pOut) {
    return ListPrefixesVector(b, nFrom, n, pOut, [](const unsigned char* q) __attribute__((target("avx2"))) {
        return Prefixes32Avx2(q) | static_cast<uint64_t>(Prefixes32Avx2(q + 32)) << 32;
    });
}

inline __attribute__((target("avx512f,avx512bw"), always_inline)) uint64_t Prefixes64Avx512(const unsigned char* q) {
    const __m512i v0 = _mm512_loadu_si512(q);
    const __m512i v1 = _mm512_loadu_si512(q + 1);
    const __m512i v2 = _mm512_loadu_si512(q + 2);
    return _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(_mm512_or_si512(v0, v1), _mm512_setzero_si512()), v2,
                                       _mm512_set1_epi8(1));
}

__attribute__((target("avx512f,avx512bw"))) uint32_t ListPrefixesAvx512(const unsigned char* b, uint32_t nFrom,
                                                                        uint32_t n, uint32_t* pOut) {
    return ListPrefixesVector(b, nFrom, n, pOut,
                              [](const unsigned char* q) __attribute__((target("avx512f,avx512bw"))) {
                                  return Prefixes64Avx512(q);
                              });
}

const bool g_bAvx2 = __builtin_cpu_supports("avx2");
const bool g_bAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif

}  // namespace

#ifdef ORVANE_X86
const PrefixScan kPrefixScans[3] = {
    {"plain", FindPrefixPlain}, {"sse2", FindPrefixSse2}, {"avx2", g_bAvx2 ? FindPrefixAvx2 : nullptr}};

int FindPrefix(const unsigned char* b, uint32_t nFrom, uint32_t n) {
    return g_bAvx2 ? FindPrefixAvx2(b, nFrom, n) : FindPrefixSse2(b, nFrom, n);
}

const PrefixLister kPrefixListers[3] = {{"plain", ListPrefixesPlain},
                                        {"avx2", g_bAvx2 ? ListPrefixesAvx2 : nullptr},
                                        {"avx512bw", g_bAvx512 ? ListPrefixesAvx512 : nullptr}};

uint32_t ListPrefixes(const unsigned char* b, uint32_t nFrom, uint32_t n, uint32_t* pOut) {
    if (g_bAvx512) return ListPrefixesAvx512(b, nFrom, n, pOut);
    return g_bAvx2 ? ListPrefixesAvx2(b, nFrom, n, pOut) : ListPrefixesPlain(b, nFrom, n, pOut);
}
#else
const PrefixScan kPrefixScans[3] = {{"plain", FindPrefixPlain}, {"plain", FindPrefixPlain}, {"plain", FindPrefixPlain}};

int FindPrefix(const unsigned char* b, uint32_t nFrom, uint32_t n) { return FindPrefixPlain(b, nFrom, n); }

const PrefixLister kPrefixListers[3] = {{"plain", ListPrefixesPlain}, {"plain", nullptr}, {"plain", nullptr}};

uint32_t ListPrefixes(const unsigned char* b, uint32_t nFrom, uint32_t n, uint32_t* pOut) {
    return ListPrefixesPlain(b, nFrom, n, pOut);
}
#endif
