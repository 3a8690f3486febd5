// SPDX-License-Identifier: MIT
#include "VideoPictures.h"

#include "StartCodePrefix.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRates[9][2] = {{0, 1},  {24000, 1001}, {24, 1},       {25, 1}, {30000, 1001},
                              {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};

void Two(std::string& s, int n) {
    s += static_cast<char>('0' + n / 10 % 10);
    s += static_cast<char>('0' + n % 10);
}

}  // namespace

// nextPrefix(nFrom) gives the first 00 00 01 at or after nFrom that lies in
// p[0, n) with its code byte, or -1.
template <typename NextPrefix>
inline void VideoPictureCounter::FeedWith(const unsigned char* p, size_t n, NextPrefix nextPrefix) {
    if (n == 0) return;
    if (m_bPending) {
        const size_t nTake = std::min(n, kHeaderBytes - m_nHeader);
        std::memcpy(m_abHeader + m_nHeader, p, nTake);
        m_nHeader += nTake;
        if (m_nHeader == kHeaderBytes) Flush();
    }
    uint32_t nFrom = 0;
    // A prefix that began in the previous feed.
    if (p[0] == 1 && (m_nLast & 0xFFFF) == 0) StartAt(p, n, 1);
    if (n > 1 && p[1] == 1 && p[0] == 0 && (m_nLast & 0xFF) == 0) StartAt(p, n, 2);
    // 00 00 01 wholly in this feed (a feed is one block of the pass at
    // most, so its offsets fit 32 bits); the scan wants the code byte too,
    // so a prefix that ends the feed is looked at apart.
    for (int k; (k = nextPrefix(nFrom)) >= 0;) {
        nFrom = static_cast<uint32_t>(k) + 3;
        // Slices, most of the codes, count for nothing but the end of a
        // header cut short before them.
        if (const unsigned char code = p[nFrom]; code >= 0x01 && code <= 0xAF) {
            if (m_bPending) Flush();
            continue;
        }
        StartAt(p, n, nFrom);
    }
    if (n >= 3 && p[n - 1] == 1 && p[n - 2] == 0 && p[n - 3] == 0) StartAt(p, n, n);
    m_nLast = n >= 2 ? (uint32_t{p[n - 2]} << 8) | p[n - 1] : ((m_nLast << 8) | p[0]) & 0xFFFF;
    m_nBytes += static_cast<int64_t>(n);
}

void VideoPictureCounter::Feed(const unsigned char* p, size_t n) {
    const auto n32 = static_cast<uint32_t>(n);
    FeedWith(p, n, [p, n32](uint32_t nFrom) { return FindPrefix(p, nFrom, n32); });
}

void VideoPictureCounter::Feed(const unsigned char* p, size_t n, const uint32_t* pPos, size_t nPos, uint32_t nBase) {
    // Two prefixes lie three bytes apart at the least, so each listed one
    // is at or after the nFrom the loop asks from.
    const uint32_t* pEnd = pPos + nPos;
    FeedWith(p, n, [&pPos, pEnd, nBase](uint32_t) { return pPos < pEnd ? static_cast<int>(*pPos++ - nBase) : -1; });
}

void VideoPictureCounter::StartAt(const unsigned char* p, size_t n, size_t nCode) {
    if (m_bPending) Flush();  // a header cut short by this start code
    m_nCodeAt = m_nBytes + static_cast<int64_t>(nCode) - 3;
    m_bPending = true;
    m_nHeader = std::min(n - nCode, kHeaderBytes);
    std::memcpy(m_abHeader, p + nCode, m_nHeader);
    if (m_nHeader == kHeaderBytes) Flush();
}

void VideoPictureCounter::Flush() {
    std::memset(m_abHeader + m_nHeader, 0, kHeaderBytes - m_nHeader);
    m_bPending = false;
    m_nHeader = 0;
    if (m_pRecord != nullptr) {
        RecordedCode code;
        std::memcpy(code.h, m_abHeader, kHeaderBytes);
        code.nAt = m_nCodeAt;
        code.nFileOffset = m_nFileOffset;
        m_pRecord->push_back(code);
        return;
    }
    OnStartCode(m_abHeader, m_nCodeAt);
}

void VideoPictureCounter::TakeCode(const RecordedCode& code, int64_t nBase) {
    m_nFileOffset = code.nFileOffset;
    OnStartCode(code.h, nBase + code.nAt);
}

void VideoPictureCounter::TakeScanning(const VideoPictureCounter& r, int64_t nBase) {
    m_nLast = r.m_nLast;
    std::memcpy(m_abHeader, r.m_abHeader, kHeaderBytes);
    m_nHeader = r.m_nHeader;
    m_bPending = r.m_bPending;
    m_nCodeAt = nBase + r.m_nCodeAt;
    m_nBytes = nBase + r.m_nBytes;
    m_nFileOffset = r.m_nFileOffset;
}

void VideoPictureCounter::OnStartCode(const unsigned char* h, int64_t nCodeAt) {
    const unsigned char code = h[0];
    if (code == 0x00) {
        EndPicture(nCodeAt);
        // A picture before the first sequence header has no size or rate
        // to be shown by: the stream was cut there.
        if (m_nRateNum == 0 && !m_bSequence) return;
        m_bPicture = true;
        m_nPictureStart = nCodeAt;
        m_nPictureType = (h[2] >> 3) & 7;
        m_nVbvDelay = ((h[2] & 7) << 13) | (h[3] << 5) | (h[4] >> 3);
        m_nPictureFields = 2;
        m_bFieldPicture = false;
        m_bSecondField = false;
    } else if (code == 0xB3) {
        if (!m_bSequence) {
            m_nBitRateValue = (h[5] << 10) | (h[6] << 2) | (h[7] >> 6);
            m_nVbvValue = ((h[7] & 0x1F) << 5) | (h[8] >> 3);
            StartSpans(nCodeAt);
        }
        m_bSequence = true;
        const int nCode = h[4] & 0x0F;
        if (nCode >= 1 && nCode <= 8 && m_nRateNum == 0) {
            m_nRateNum = kRates[nCode][0];
            m_nRateDen = kRates[nCode][1];
        }
    } else if (code == 0xB5) {
        const int nId = h[1] >> 4;
        if (nId == 1) {
            m_bProgressiveSequence = (h[2] >> 3) & 1;
            if (!m_bSequenceExtension && m_nBitRateValue >= 0) {
                m_bSequenceExtension = true;
                m_nBitRateValue |= int64_t{((h[3] & 0x1F) << 7) | (h[4] >> 1)} << 18;
                m_nVbvValue |= int64_t{h[5]} << 10;
            }
        } else if (nId == 8 && m_bPicture) {
            const int nStructure = h[3] & 3;
            const bool bTff = h[4] >> 7, bRff = (h[4] >> 1) & 1;
            m_bFieldPicture = nStructure != 3;
            m_bSecondField = m_bFieldPicture && m_bFirstFieldOpen;
            if (m_bFieldPicture) m_nPictureFields = 1;
            else if (m_bProgressiveSequence) m_nPictureFields = 2 * (1 + (bRff ? 1 : 0) + (bRff && bTff ? 1 : 0));
            else m_nPictureFields = 2 + (bRff ? 1 : 0);
        }
    } else if (code == 0xB8) {
        EndPicture(nCodeAt);
        if (m_gop.nCount > 0) {
            const int nN = (m_nGopHalves + 1) / 2;
            m_gop.nMinPictures = m_gop.nCount == 1 ? nN : std::min(m_gop.nMinPictures, nN);
            m_gop.nMaxPictures = std::max(m_gop.nMaxPictures, nN);
        }
        m_nGopHalves = 0;
        if (m_bGopOpen) {
            m_gops.emplace_back();
            CloseSpan(m_gops.back(), nCodeAt);
        }
        if (m_bSpans) {
            m_bGopOpen = true;
            m_nGopFields = m_nFields, m_nGopByte = nCodeAt, m_nGopFile = m_nFileOffset, m_nGopMinFill = -1;
        }
        if (m_gop.nCount == 0) {
            const bool bDrop = h[1] >> 7;
            const int nHours = (h[1] >> 2) & 0x1F;
            const int nMinutes = ((h[1] & 3) << 4) | (h[2] >> 4);
            const int nSeconds = ((h[2] & 7) << 3) | (h[3] >> 5);
            const int nFrames = ((h[3] & 0x1F) << 1) | (h[4] >> 7);
            std::string& s = m_strTimeCode;
            Two(s, nHours), s += ':', Two(s, nMinutes), s += ':', Two(s, nSeconds), s += bDrop ? ';' : ':';
            Two(s, nFrames);
        }
        ++m_gop.nCount;
        if ((h[4] >> 6) & 1) ++m_gop.nClosed;
    } else if (code >= 0xB0 && code != 0xB2) {
        EndPicture(nCodeAt);  // sequence end or another header after the last slice
    }
    // User data belongs to the open picture: SVCD encoders put scan offsets
    // between the picture header and its first slice.
}

void VideoPictureCounter::EndPicture(int64_t nEnd) {
    if (!m_bPicture) return;
    m_bPicture = false;
    ++m_nPictures;
    if (m_bFieldPicture) ++m_nFieldPictures;
    m_nFields += m_nPictureFields;
    const int nHalves = m_bFieldPicture ? 1 : 2;
    m_nGopHalves += nHalves;
    // M: from one I or P frame to the next, B frames between plus one; the
    // second field of a pair adds no distance.
    if (!m_bSecondField) {
        if (m_nPictureType == 1 || m_nPictureType == 2) {
            if (m_bAnchor) ++m_anDistance[std::min(m_nBHalves / 2 + 1, 16)];
            m_bAnchor = true;
            m_nBHalves = 0;
        } else if (m_nPictureType == 3) {
            m_nBHalves += 2;
        }
    }
    m_bFirstFieldOpen = m_bFieldPicture && !m_bSecondField;
    SimulatePicture(nEnd);
    // The seconds of the rate over time, by the fields displayed.
    while (m_bSpans && m_nRateNum > 0 && m_nFields * m_nRateDen >= (m_nSecond + 1) * 2 * m_nRateNum) {
        m_seconds.emplace_back();
        RatePoint& r = m_seconds.back();
        r.nStartUs = m_nSecond * 1000000;
        r.nDurationUs = 1000000;
        r.nVideoBytes = nEnd - m_nSecondByte;
        r.nMuxBytes = m_nFileOffset - m_nSecondFile;
        r.nMinFillBits = m_nSecondMinFill;
        ++m_nSecond, m_nSecondByte = nEnd, m_nSecondFile = m_nFileOffset, m_nSecondMinFill = -1;
    }

    // The peak rate: the bytes of the pictures that display within one
    // second, as a ring of their sizes.
    const int64_t nSize = nEnd - m_nPictureStart;
    if (m_nRateNum == 0 || nSize < 0) return;
    const size_t nSlot = (m_nRingFirst + m_nRingCount) % kRing;
    if (m_nRingCount == kRing) {
        m_nRingBytesSum -= m_anRingBytes[m_nRingFirst];
        m_nRingFieldsSum -= m_anRingFields[m_nRingFirst];
        m_nRingFirst = (m_nRingFirst + 1) % kRing;
        --m_nRingCount;
    }
    m_anRingBytes[nSlot] = static_cast<uint32_t>(std::min<int64_t>(nSize, UINT32_MAX));
    m_anRingFields[nSlot] = static_cast<uint8_t>(m_nPictureFields);
    m_nRingBytesSum += m_anRingBytes[nSlot];
    m_nRingFieldsSum += m_nPictureFields;
    ++m_nRingCount;
    // One second is 2 x rate fields.
    while (m_nRingCount > 1 && m_nRingFieldsSum * m_nRateDen > 2 * m_nRateNum) {
        m_nRingBytesSum -= m_anRingBytes[m_nRingFirst];
        m_nRingFieldsSum -= m_anRingFields[m_nRingFirst];
        m_nRingFirst = (m_nRingFirst + 1) % kRing;
        --m_nRingCount;
    }
    if (m_nRingFieldsSum * m_nRateDen * 10 >= 2 * m_nRateNum * 9)  // a window of most of a second
        m_nPeak = std::max(m_nPeak, m_nRingBytesSum * 8 * 2 * m_nRateNum / (m_nRingFieldsSum * m_nRateDen));
}

void VideoPictureCounter::Finish(bool bCut) {
    if (m_bPending) Flush();
    if (bCut) m_bPicture = false;
    EndPicture(m_nBytes);
    Settle(m_nBytes, true);
    if (m_bGopOpen) {
        m_gops.emplace_back();
        CloseSpan(m_gops.back(), m_nBytes);
        m_bGopOpen = false;
    }
    if (m_bSpans && m_nRateNum > 0 && m_nFields * m_nRateDen > m_nSecond * 2 * m_nRateNum) {
        m_seconds.emplace_back();
        RatePoint& r = m_seconds.back();
        r.nStartUs = m_nSecond * 1000000;
        r.nDurationUs = DurationUs() - r.nStartUs;
        r.nVideoBytes = m_nBytes - m_nSecondByte;
        r.nMuxBytes = m_nFileOffset - m_nSecondFile;
        r.nMinFillBits = m_nSecondMinFill;
    }
    m_bSpans = false;
    if (m_gop.nCount > 0) {
        const int nN = (m_nGopHalves + 1) / 2;
        if (m_gop.nCount == 1) m_gop.nMinPictures = m_gop.nMaxPictures = nN;
    }
}

GopFigures VideoPictureCounter::Gop() const {
    GopFigures g = m_gop;
    int64_t nBest = 0;
    for (int d = 1; d <= 16; ++d)
        if (m_anDistance[d] > nBest) nBest = m_anDistance[d], g.nIpDistance = d;
    if (nBest == 0 && g.nCount > 0) g.nIpDistance = 1;  // I pictures only, or I and P at a distance of one
    return g;
}

int64_t VideoPictureCounter::DurationUs() const {
    if (m_nRateNum == 0) return -1;
    // fields / (2 x rate) seconds
    return (m_nFields * m_nRateDen * 1000000 + m_nRateNum) / (2 * m_nRateNum);
}

int64_t VideoPictureCounter::AverageBitRate() const {
    if (m_nRateNum == 0 || m_nFields == 0) return -1;
    return (m_nBytes * 8 * 2 * m_nRateNum + m_nFields * m_nRateDen / 2) / (m_nFields * m_nRateDen);
}

void VideoPictureCounter::StartSpans(int64_t nAt) {
    m_bSpans = true;
    m_nSecondByte = nAt;
    m_nSecondFile = m_nFileOffset;
}

void VideoPictureCounter::CloseSpan(RatePoint& r, int64_t nAt) const {
    const auto us = [this](int64_t nFields) {
        return m_nRateNum > 0 ? nFields * m_nRateDen * 1000000 / (2 * m_nRateNum) : 0;
    };
    r.nStartUs = us(m_nGopFields);
    r.nDurationUs = us(m_nFields) - r.nStartUs;
    r.nVideoBytes = nAt - m_nGopByte;
    r.nMuxBytes = m_nFileOffset - m_nGopFile;
    r.nMinFillBits = m_nGopMinFill;
}

// The buffer of ISO/IEC 11172-2 Annex C and ISO/IEC 13818-2 Annex C: each
// picture (with the headers before it) leaves the buffer at once at its
// decoding time; decoding times are a frame period apart, a field period
// for a field picture, with repeat_first_field adding a field.
void VideoPictureCounter::SimulatePicture(int64_t nEnd) {
    const int64_t nBits = (nEnd - m_nPrevEnd) * 8;
    m_nPrevEnd = nEnd;
    if (!m_bVbvStarted) {
        m_bVbvStarted = true;
        if (m_nRateNum == 0) m_vbv.strNotSimulated = "no frame rate";
        else if (m_nBitRateValue <= 0 || m_nBitRateValue == 0x3FFFF) m_vbv.strNotSimulated = "no bit rate";
        else if (m_nVbvValue <= 0) m_vbv.strNotSimulated = "no buffer size";
        else {
            m_vbv.bSimulated = true;
            m_vbv.nBitRate = m_nBitRateValue * 400;
            m_vbv.nBufferBits = m_nVbvValue * 16384;
            m_bVbvCbr = m_vbv.bConstantRate = m_nVbvDelay != 0xFFFF;
            const double dRate = static_cast<double>(m_vbv.nBitRate);
            // Constant rate: vbv_delay after the last byte of the first
            // picture's start code. Variable: decoding starts once full.
            m_dVbvTime = m_bVbvCbr ? static_cast<double>((m_nPictureStart + 4) * 8) / dRate + m_nVbvDelay / 90000.0
                                   : static_cast<double>(m_vbv.nBufferBits) / dRate;
            m_dFill = static_cast<double>(m_vbv.nBufferBits);
            m_nFrameBits = m_vbv.nBitRate * m_nRateDen / m_nRateNum;
        }
    }
    if (!m_vbv.bSimulated) return;
    const double dStep = m_nPictureFields * static_cast<double>(m_nRateDen) / (2.0 * static_cast<double>(m_nRateNum));
    if (m_bVbvCbr) {
        if (m_nPendingCount == kPending) Settle(INT64_MAX / 16, false);
        Pending& q = m_aPending[(m_nPendingFirst + m_nPendingCount) % kPending];
        q = {nBits, m_nVbvPictures, m_dVbvTime, m_gops.size(), m_seconds.size()};
        ++m_nPendingCount;
        Settle(nEnd, false);
    } else {
        const auto nFill = static_cast<int64_t>(m_dFill);
        if (nFill < nBits && !m_vbv.bUnderflow) {
            m_vbv.bUnderflow = true;
            if (m_vbv.nFirstFaultPicture < 0)
                m_vbv.nFirstFaultPicture = m_nVbvPictures,
                m_vbv.nFirstFaultUs = static_cast<int64_t>(m_dVbvTime * 1e6);
        }
        m_vbv.nMinFillBits = m_vbv.nMinFillBits < 0 ? nFill : std::min(m_vbv.nMinFillBits, nFill);
        m_vbv.nMaxFillBits = std::max(m_vbv.nMaxFillBits, nFill);
        m_nGopMinFill = m_nGopMinFill < 0 ? nFill : std::min(m_nGopMinFill, nFill);
        m_nSecondMinFill = m_nSecondMinFill < 0 ? nFill : std::min(m_nSecondMinFill, nFill);
        m_dFill = std::min(static_cast<double>(m_vbv.nBufferBits),
                           std::max(0.0, m_dFill - static_cast<double>(nBits)) +
                               static_cast<double>(m_vbv.nBitRate) * dStep);
    }
    m_dVbvTime += dStep;
    ++m_nVbvPictures;
}

// Constant rate: the pictures whose removal time the bytes fed so far
// (nKnown) reach, each against the bits delivered by then; bAll at the end,
// where delivery stops with the last byte.
void VideoPictureCounter::Settle(int64_t nKnown, bool bAll) {
    const double dRate = static_cast<double>(m_vbv.nBitRate);
    const double dKnown = static_cast<double>(nKnown) * 8;
    while (m_nPendingCount > 0) {
        const Pending& q = m_aPending[m_nPendingFirst];
        const double dDelivered = dRate * q.dTime;
        if (!bAll && dDelivered - static_cast<double>(m_nHeldBits) > dKnown) break;
        int64_t nFill =
            static_cast<int64_t>(std::min(dDelivered - static_cast<double>(m_nHeldBits), dKnown)) - m_nRemovedBits;
        // The rate is given in 400 bit/s and vbv_delay in 90 kHz ticks, so
        // an encoder's pictures drift from the rate by a few bits each; the
        // multiplex holds back what a full buffer cannot take. An overflow
        // is a fill past the buffer by more than a frame period's bits.
        const bool bUnder = nFill < q.nBits, bOver = nFill > m_vbv.nBufferBits + m_nFrameBits;
        if (nFill > m_vbv.nBufferBits) m_nHeldBits += nFill - m_vbv.nBufferBits, nFill = m_vbv.nBufferBits;
        if ((bUnder || bOver) && m_vbv.nFirstFaultPicture < 0)
            m_vbv.nFirstFaultPicture = q.nIndex, m_vbv.nFirstFaultUs = static_cast<int64_t>(q.dTime * 1e6);
        m_vbv.bUnderflow = m_vbv.bUnderflow || bUnder;
        m_vbv.bOverflow = m_vbv.bOverflow || bOver;
        m_vbv.nMinFillBits = m_vbv.nMinFillBits < 0 ? nFill : std::min(m_vbv.nMinFillBits, nFill);
        m_vbv.nMaxFillBits = std::max(m_vbv.nMaxFillBits, nFill);
        int64_t& nGop = q.nGop < m_gops.size() ? m_gops[q.nGop].nMinFillBits : m_nGopMinFill;
        int64_t& nSecond = q.nSecond < m_seconds.size() ? m_seconds[q.nSecond].nMinFillBits : m_nSecondMinFill;
        nGop = nGop < 0 ? nFill : std::min(nGop, nFill);
        nSecond = nSecond < 0 ? nFill : std::min(nSecond, nFill);
        m_nRemovedBits += q.nBits;
        m_nPendingFirst = (m_nPendingFirst + 1) % kPending;
        --m_nPendingCount;
        if (!bAll && m_nPendingCount < kPending && nKnown == INT64_MAX / 16) break;  // one place made
    }
}
