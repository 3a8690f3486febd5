// SPDX-License-Identifier: MIT
// A stream held in memory, read with the operations and the results of the
// open file (CFile): so the video and audio analyses read the payload that
// was taken out of a transport stream's packets exactly as a bare stream.
#pragma once

#include "CReader.h"

#include <cstdint>
#include <vector>

class CPayloadReader final : public CReader {
public:
    CPayloadReader() = default;
    explicit CPayloadReader(std::vector<unsigned char> abData) : m_abData(std::move(abData)) {}

    void Assign(std::vector<unsigned char> abData) {
        m_abData = std::move(abData);
        m_nPos = 0;
    }

    // As CFile's: fewer bytes than asked only at the end, the rest of the
    // buffer untouched; seeks past the end allowed, before the start stop at 0.
    uint32_t Read(void* pBuf, uint32_t nCount) override;
    uint64_t Seek(int64_t lOff, unsigned nFrom) override;
    uint64_t GetPosition() const override { return m_nPos; }
    uint64_t GetLength() const { return m_abData.size(); }

private:
    std::vector<unsigned char> m_abData;
    uint64_t m_nPos = 0;
};
