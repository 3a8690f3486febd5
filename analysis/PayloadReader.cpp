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
    m_nPos = MovedPosition(m_nPos, lOff, nFrom);
    return GetPosition();
}
