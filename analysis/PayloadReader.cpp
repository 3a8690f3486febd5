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

uint32_t CPayloadReader::Seek(int32_t lOff, unsigned nFrom) {
    if (nFrom == begin) {
        m_nPos = static_cast<uint32_t>(lOff);  // as the open file takes it
    } else {
        const int64_t nNew = static_cast<int64_t>(m_nPos) + lOff;
        m_nPos = nNew < 0 ? 0 : static_cast<uint64_t>(nNew);
    }
    return GetPosition();
}
