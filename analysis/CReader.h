// SPDX-License-Identifier: MIT
// The three reading operations that the start-code searches and the video
// and audio analyses use. The open file (CFile) is one; the payload taken
// out of a transport stream's packets (CPayloadReader) is the other, so that
// the analyses read it exactly as they read a bare stream.
#pragma once

#include <cstdint>

class CReader {
public:
    enum SeekPosition : unsigned {
        begin = 0,
        current = 1,
    };

    virtual ~CReader() = default;

    // Delivers up to nCount bytes; fewer only at the end. Bytes not delivered
    // are left untouched.
    virtual uint32_t Read(void* pBuf, uint32_t nCount) = 0;
    // Moves the position and returns it; positions past the end are allowed
    // (reads there deliver nothing), a move before the start stops at 0.
    virtual uint64_t Seek(int64_t lOff, unsigned nFrom) = 0;
    virtual uint64_t GetPosition() const = 0;

protected:
    // The position a Seek moves nPos to: from begin a negative offset stops
    // at 0, from current a move before the start stops at 0.
    static uint64_t MovedPosition(uint64_t nPos, int64_t lOff, unsigned nFrom) {
        if (nFrom == begin) return lOff < 0 ? 0 : static_cast<uint64_t>(lOff);
        if (lOff < 0) {
            const uint64_t nBack = static_cast<uint64_t>(-(lOff + 1)) + 1;  // no overflow at INT64_MIN
            return nBack > nPos ? 0 : nPos - nBack;
        }
        return nPos + static_cast<uint64_t>(lOff);
    }
};
