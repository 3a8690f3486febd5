// SPDX-License-Identifier: MIT
// MPEG-1 and MPEG-2 video pictures counted as a stream is fed in, by their
// start codes: pictures, frames and fields (picture_structure and
// repeat_first_field, so that 3:2 pulldown and field pictures give the
// display duration), the groups of pictures and the first one's time code,
// the average and peak rate. Bytes are not copied; a start code and the few
// bytes behind it may straddle two feeds.
#pragma once

#include "disc/DiscFigures.h"
#include "scan/StreamFigures.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VideoPictureCounter {
public:
    void Feed(const unsigned char* p, size_t n);
    // The same with the prefixes of p[0, n) found already: at pPos[k] - nBase,
    // ascending, every 00 00 01 that lies in p[0, n) with its code byte.
    void Feed(const unsigned char* p, size_t n, const uint32_t* pPos, size_t nPos, uint32_t nBase);
    // The end of the stream; bCut: the stream was cut short, so that the
    // last picture is not whole and is not counted.
    void Finish(bool bCut = false);

    int64_t Pictures() const { return m_nPictures; }
    int64_t FieldPictures() const { return m_nFieldPictures; }
    // Coded frames: frame pictures, and field pictures two to a frame.
    int64_t Frames() const { return m_nPictures - m_nFieldPictures + (m_nFieldPictures + 1) / 2; }
    int64_t DisplayFields() const { return m_nFields; }
    int64_t DurationUs() const;  // -1 without a frame rate
    int64_t AverageBitRate() const;
    int64_t PeakBitRate() const { return m_nPeak > 0 ? m_nPeak : -1; }
    bool HasGop() const { return m_gop.nCount > 0; }
    GopFigures Gop() const;
    const std::string& TimeCode() const { return m_strTimeCode; }
    int64_t FrameRateNum() const { return m_nRateNum; }
    int64_t FrameRateDen() const { return m_nRateDen; }

    // The file offset of the bytes fed next (a packet's), so that the rate
    // over time also gives the file's bytes of each span; left unset for a
    // bare stream.
    void SetFileOffset(int64_t nOffset) { m_nFileOffset = nOffset; }
    // The video buffer as simulated, and the rate per GOP and per second
    // (after Finish).
    const VbvFigures& Vbv() const { return m_vbv; }
    const std::vector<RatePoint>& GopRates() const { return m_gops; }
    const std::vector<RatePoint>& SecondRates() const { return m_seconds; }

    // For a pass in chunks on several threads. A recorder is a counter that
    // keeps its start codes (all but slices) in order instead of counting
    // them: each one's header bytes, where its 00 00 01 began in the bytes
    // fed, and the file offset set then. The stream's counter takes them,
    // then the recorder's scanning state at its end (nBase: the bytes this
    // counter had been fed before the recorder's first).
    struct RecordedCode {
        unsigned char h[12];
        int64_t nAt;
        int64_t nFileOffset;
    };
    void RecordInto(std::vector<RecordedCode>* pCodes) { m_pRecord = pCodes; }
    // No header pending and no prefix begun in the last byte fed: a feed
    // after this point finds only start codes that begin in it.
    bool Settled() const { return !m_bPending && (m_nLast & 0xFF) != 0; }
    int64_t BytesFed() const { return m_nBytes; }
    void TakeCode(const RecordedCode& code, int64_t nBase);
    void TakeScanning(const VideoPictureCounter& recorder, int64_t nBase);

private:
    template <typename NextPrefix>
    void FeedWith(const unsigned char* p, size_t n, NextPrefix nextPrefix);
    void StartAt(const unsigned char* p, size_t n, size_t nCode);
    void Flush();
    // The code byte and the bytes behind it (zero where the next start code
    // or the end came first); nAt: where its 00 00 01 began, in bytes fed.
    void OnStartCode(const unsigned char* h, int64_t nAt);
    void EndPicture(int64_t nEnd);

    void StartSpans(int64_t nAt);
    void CloseSpan(RatePoint& r, int64_t nAt) const;
    void SimulatePicture(int64_t nEnd);
    void Settle(int64_t nKnown, bool bAll);

    static constexpr size_t kHeaderBytes = 12;
    std::vector<RecordedCode>* m_pRecord = nullptr;
    uint32_t m_nLast = 0xFFFF;  // the last two bytes fed, for a prefix that straddles feeds
    unsigned char m_abHeader[kHeaderBytes] = {};
    size_t m_nHeader = 0;  // bytes gathered of the pending header
    bool m_bPending = false;
    int64_t m_nCodeAt = 0;
    int64_t m_nBytes = 0;  // every byte fed
    int64_t m_nPictureStart = 0;

    int64_t m_nRateNum = 0, m_nRateDen = 0;
    bool m_bSequence = false;  // a sequence header was met
    bool m_bProgressiveSequence = false;
    bool m_bPicture = false;    // a picture is open
    int m_nPictureType = 0;     // 1 I, 2 P, 3 B
    int m_nPictureFields = 2;   // fields the open picture displays
    bool m_bFieldPicture = false;
    int64_t m_nPictures = 0, m_nFieldPictures = 0, m_nFields = 0;

    GopFigures m_gop;
    int m_nGopHalves = 0;  // pictures of the open GOP in half frames
    bool m_bFirstFieldOpen = false;  // the last picture was a first field
    std::string m_strTimeCode;
    bool m_bSecondField = false;  // the open picture is the second field of a pair
    bool m_bAnchor = false;       // an I or P picture was met
    int m_nBHalves = 0;           // B pictures since it, in half frames
    int64_t m_anDistance[17] = {};

    // Pictures of the last second, for the peak: size and fields.
    static constexpr size_t kRing = 512;
    uint32_t m_anRingBytes[kRing] = {};
    uint8_t m_anRingFields[kRing] = {};
    size_t m_nRingFirst = 0, m_nRingCount = 0;
    int64_t m_nRingBytesSum = 0, m_nRingFieldsSum = 0;
    int64_t m_nPeak = 0;

    // The first sequence header's (and extension's) rate and buffer.
    int64_t m_nBitRateValue = -1;  // 400 bit/s units
    int64_t m_nVbvValue = 0;       // 16 kbit units
    int m_nVbvDelay = 0xFFFF;      // of the open picture, 90 kHz

    // The rate over time: the open GOP and second, where they began.
    int64_t m_nFileOffset = 0;
    std::vector<RatePoint> m_gops, m_seconds;
    int64_t m_nGopFields = 0, m_nGopByte = 0, m_nGopFile = 0;
    int64_t m_nSecond = 0, m_nSecondByte = 0, m_nSecondFile = 0;
    int64_t m_nGopMinFill = -1, m_nSecondMinFill = -1;
    bool m_bGopOpen = false, m_bSequenceExtension = false;
    bool m_bSpans = false;

    // The video buffer. Constant rate (vbv_delay given): the buffer fills
    // at the rate from the stream's first byte; a picture waits in a short
    // queue until the bytes its removal time reaches have been fed, so that
    // the end of the stream is not taken for an overflow. Variable rate:
    // the buffer fills at the rate until full.
    struct Pending {
        int64_t nBits, nIndex;
        double dTime;
        size_t nGop, nSecond;
    };
    static constexpr size_t kPending = 256;
    Pending m_aPending[kPending] = {};
    size_t m_nPendingFirst = 0, m_nPendingCount = 0;
    VbvFigures m_vbv;
    bool m_bVbvStarted = false, m_bVbvCbr = false;
    double m_dVbvTime = 0;  // decoding time of the next picture, seconds
    double m_dFill = 0;     // variable rate: the fill just after the last removal
    int64_t m_nRemovedBits = 0, m_nPrevEnd = 0, m_nVbvPictures = 0;
    int64_t m_nHeldBits = 0;   // constant rate: bits the multiplex held back from a full buffer
    int64_t m_nFrameBits = 0;  // the rate's bits in a frame period
};
