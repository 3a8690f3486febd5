// SPDX-License-Identifier: MIT
#include "PrefixList.h"

#include "StartCodePrefix.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The bytes listed a call: small enough that they are still in the nearest
// caches when the walk reads them, large enough that a call's cost is lost
// in them.
constexpr uint32_t kChunk = 4096;

}  // namespace

void PrefixList::Reset(const unsigned char* p, size_t n) {
    m_p = p;
    m_nLimit = n >= 3 ? static_cast<uint32_t>(n - 3) : 0;
    m_nSize = m_nAt = m_nPrefetched = 0;
    m_nFrom = m_nScanned = 0;
}

void PrefixList::From(uint32_t a) {
    const uint32_t* v = m_pv.get();
    if (a < m_nFrom || a > m_nScanned) {  // outside what is listed: a new list from a
        m_nSize = m_nAt = m_nPrefetched = 0;
        m_nFrom = m_nScanned = std::min(a, m_nLimit);
        return;
    }
    if (m_nAt > 0 && v[m_nAt - 1] >= a) {
        m_nAt = static_cast<size_t>(std::lower_bound(v, v + m_nSize, a) - v);
        return;
    }
    while (m_nAt < m_nSize && v[m_nAt] < a) ++m_nAt;
}

void PrefixList::ScanMore() {
    // What lies before the reader is not asked for again: it goes, so that
    // the list holds a chunk's prefixes or so, however long the buffer.
    if (m_nAt > 0 && (m_nAt == m_nSize || m_nAt >= 1024)) {
        m_nFrom = m_pv[m_nAt - 1] + 1;
        std::memmove(m_pv.get(), m_pv.get() + m_nAt, (m_nSize - m_nAt) * sizeof(uint32_t));
        m_nSize -= m_nAt;
        m_nPrefetched = m_nPrefetched > m_nAt ? m_nPrefetched - m_nAt : 0;
        m_nAt = 0;
    }
    const uint32_t nTo = m_nLimit - m_nScanned > kChunk ? m_nScanned + kChunk : m_nLimit;
    // Two prefixes lie three bytes apart at the least.
    const size_t nNeed = m_nSize + (nTo - m_nScanned) / 3 + 1;
    if (nNeed > m_nCapacity) {
        const size_t nCapacity = std::max(nNeed, 2 * m_nCapacity);
        std::unique_ptr<uint32_t[]> pv(new uint32_t[nCapacity]);
        if (m_nSize > 0) std::memcpy(pv.get(), m_pv.get(), m_nSize * sizeof(uint32_t));
        m_pv = std::move(pv);
        m_nCapacity = nCapacity;
    }
    // Positions below nTo, their code bytes below nTo + 3 <= n.
    m_nSize += ListPrefixes(m_p, m_nScanned, nTo + 3, m_pv.get() + m_nSize);
    m_nScanned = nTo;
}

void PrefixList::ListAhead(size_t nMaxEntries) {
    // Nothing is asked for yet, so ScanMore drops nothing.
    while (m_nAt == 0 && m_nScanned < m_nLimit && m_nSize < nMaxEntries) ScanMore();
}

uint32_t PrefixList::Next(uint32_t i) {
    From(i);
    while (m_nAt == m_nSize) {
        if (m_nScanned >= m_nLimit) return kNone;
        ScanMore();
    }
    PrefetchTo(m_nAt + kPrefetchAhead);
    return m_pv[m_nAt];
}

PrefixList::Span PrefixList::WithinScanning(uint32_t a, uint32_t b) {
    From(a);
    const uint32_t nTo = std::min(b - 3, m_nLimit);  // prefixes below it
    while (m_nScanned < nTo) ScanMore();
    const uint32_t* v = m_pv.get();
    size_t nEnd = m_nAt;
    while (nEnd < m_nSize && v[nEnd] < nTo) ++nEnd;
    PrefetchTo(nEnd + kPrefetchAhead);
    return {v + m_nAt, nEnd - m_nAt};
}
