// SPDX-License-Identifier: MIT
#include "PayloadReader.h"

#include <cstring>

uint32_t CPayloadReader::Read(void* pBuf, uint32_t nCount) {
    if (m_nPos >= m_abData.size()) return 0;
    uint64_t nTake = m_abData.size() - m_nPos;
    if (nTake > nCount) nTake = nCount;
    std::memcpy(pBuf, m_abData.data() + m_nPos, static_cast<size_t>(nTake));
    m_nPos += nTake;
    return static_cast<uint32_t>(nTake);
}

uint64_t CPayloadReader::Seek(int64_t lOff, unsigned nFrom) {
    if (nFrom == begin) {
        m_nPos = lOff < 0 ? 0 : static_cast<uint64_t>(lOff);
    } else if (lOff < 0) {
        const uint64_t nBack = static_cast<uint64_t>(-(lOff + 1)) + 1;  // no overflow at INT64_MIN
        m_nPos = nBack > m_nPos ? 0 : m_nPos - nBack;
    } else {
        m_nPos += static_cast<uint64_t>(lOff);
    }
    return GetPosition();
}
