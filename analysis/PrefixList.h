// SPDX-License-Identifier: MIT
// The start-code prefixes of one buffer, listed by one vector pass a few
// KiB at a time just ahead of the reader that asks for them: the packet
// walks take the starts of packs and packets from it and the video counter
// the prefixes inside each payload, so that no byte is scanned twice and
// the bytes are in the cache by the time the walk reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class PrefixList {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The buffer p[0, n), n below 4 GiB; forgets the last one's prefixes.
    void Reset(const unsigned char* p, size_t n);
    const unsigned char* Data() const { return m_p; }

    // Lists the buffer now, before any query, up to about nMaxEntries
    // prefixes (the rest is listed as asked for, as always): for a thread
    // that prepares the list ahead of the reader that will ask.
    void ListAhead(size_t nMaxEntries);
    // Every prefix of the buffer is in the list (and none was dropped).
    bool ListedWhole() const { return m_nFrom == 0 && m_nScanned >= m_nLimit; }

    // The first q >= i with 00 00 01 at q and its code byte in the buffer
    // (q + 4 <= n), or kNone.
    uint32_t Next(uint32_t i);

    // The prefixes that lie wholly in p[a, b) with their code byte: a <= q
    // and q + 4 <= b; valid until the next call. The queries of one buffer
    // go forward (a not below the last query's start) to be cheap; one that
    // goes back is answered right, by a new scan.
    struct Span {
        const uint32_t* pPos = nullptr;
        size_t nCount = 0;
    };
    Span Within(uint32_t a, uint32_t b) {
        if (b < a + 4) return {};
        // The common case, inline: a payload of the chunk listed last, after
        // the last one asked for.
        const uint32_t nTo = b - 3;  // prefixes below it
        if (a >= m_nFrom && nTo <= m_nScanned && (m_nAt == 0 || m_pv[m_nAt - 1] < a)) {
            const uint32_t* v = m_pv.get();
            size_t nAt = m_nAt;
            while (nAt < m_nSize && v[nAt] < a) ++nAt;
            size_t nEnd = nAt;
            while (nEnd < m_nSize && v[nEnd] < nTo) ++nEnd;
            m_nAt = nAt;
            PrefetchTo(nEnd + kPrefetchAhead);
            return {v + nAt, nEnd - nAt};
        }
        return WithinScanning(a, b);
    }

private:
    // The code bytes of the prefixes this many entries ahead of the reader
    // are loaded while it reads the ones before: where the buffer was
    // listed on another processor, its bytes are as far as memory.
    static constexpr size_t kPrefetchAhead = 64;
    void PrefetchTo(size_t nEntry) {
        if (nEntry > m_nSize) nEntry = m_nSize;
        for (; m_nPrefetched < nEntry; ++m_nPrefetched) __builtin_prefetch(m_p + m_pv[m_nPrefetched] + 3);
    }
    Span WithinScanning(uint32_t a, uint32_t b);
    // Makes m_nAt the first entry >= a, with the list complete from a.
    void From(uint32_t a);
    // Lists the next chunk.
    void ScanMore();

    const unsigned char* m_p = nullptr;
    uint32_t m_nLimit = 0;  // positions below it can hold a prefix and its code byte
    std::unique_ptr<uint32_t[]> m_pv;  // not zeroed: each chunk writes its own
    size_t m_nSize = 0, m_nCapacity = 0;
    size_t m_nAt = 0;
    size_t m_nPrefetched = 0;  // entries below it were prefetched
    uint32_t m_nFrom = 0, m_nScanned = 0;  // m_v holds every prefix in [m_nFrom, m_nScanned)
};
