// SPDX-License-Identifier: MIT
// Pictures, fields, GOPs and time codes of MPEG video streams written start
// code by start code.
#include "scan/VideoPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Code(Bytes& b, unsigned char c, std::initializer_list<unsigned char> rest) {
    b.insert(b.end(), {0x00, 0x00, 0x01, c});
    b.insert(b.end(), rest);
}
// 352x288, 25 fps (frame rate code 3).
void Sequence(Bytes& b) { Code(b, 0xB3, {0x16, 0x01, 0x20, 0x13, 0xFF, 0xFF, 0xE0, 0x18}); }
void ProgressiveSequenceExtension(Bytes& b, bool bProgressive) {
    Code(b, 0xB5, {0x14, static_cast<unsigned char>(bProgressive ? 0x8A : 0x82), 0x00, 0x01, 0x00, 0x00});
}
// Time code 01:02:03:04, closed or not.
void Gop(Bytes& b, bool bClosed) {
    // drop 0, hours 1, minutes 2, marker, seconds 3, pictures 4, closed, broken
    const unsigned nBits = (1u << 19) | (2u << 13) | (1u << 12) | (3u << 6) | 4u;
    const unsigned nWord = (nBits << 7) | (bClosed ? 0x40u : 0u);
    Code(b, 0xB8, {static_cast<unsigned char>(nWord >> 24), static_cast<unsigned char>(nWord >> 16),
                   static_cast<unsigned char>(nWord >> 8), static_cast<unsigned char>(nWord)});
}
// A picture of type 1 I, 2 P, 3 B, a coding extension when nStructure is
// given (1 top, 2 bottom field, 3 frame), and a slice of filler.
void Picture(Bytes& b, int nType, int nStructure = 0, bool bRff = false, bool bTff = true) {
    Code(b, 0x00, {0x00, static_cast<unsigned char>(nType << 3), 0xFF, 0xF8});
    if (nStructure)
        Code(b, 0xB5, {0x8F, 0xFF, static_cast<unsigned char>(0xF0 | nStructure),
                       static_cast<unsigned char>((bTff ? 0x80 : 0) | (bRff ? 0x02 : 0)), 0x80});
    Code(b, 0x01, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
}

VideoPictureCounter Count(const Bytes& b, size_t nPiece = 0) {
    VideoPictureCounter c;
    if (nPiece == 0) c.Feed(b.data(), b.size());
    else
        for (size_t i = 0; i < b.size(); i += nPiece) c.Feed(b.data() + i, std::min(nPiece, b.size() - i));
    c.Finish();
    return c;
}

TEST(VideoPictures, GopStructureTimeCodeAndDistanceOfAnchors) {
    Bytes b;
    Sequence(b);
    for (int nGop = 0; nGop < 3; ++nGop) {
        Gop(b, nGop == 0);
        for (int t : {1, 3, 3, 2, 3, 3, 2, 3, 3}) Picture(b, t);  // I B B P B B P B B: N 9, M 3
    }
    Gop(b, false);
    Picture(b, 1);  // a last GOP of one picture is left out of N
    const VideoPictureCounter c = Count(b);
    EXPECT_EQ(c.Pictures(), 28);
    EXPECT_EQ(c.Frames(), 28);
    EXPECT_EQ(c.DurationUs(), 28 * 40000);
    const GopFigures g = c.Gop();
    EXPECT_EQ(g.nCount, 4);
    EXPECT_EQ(g.nMinPictures, 9);
    EXPECT_EQ(g.nMaxPictures, 9);
    EXPECT_EQ(g.nIpDistance, 3);
    EXPECT_EQ(g.nClosed, 1);
    EXPECT_EQ(c.TimeCode(), "01:02:03:04");
}

TEST(VideoPictures, FieldsGiveTheDisplayDuration) {
    struct Case {
        const char* pszName;
        bool bProgressiveSequence;
        std::vector<std::pair<int, bool>> pictures;  // structure, repeat_first_field
        int64_t nFrames, nFieldPictures, nDurationUs;
    };
    const Case cases[] = {
        // Two fields per coded frame, as pairs of field pictures.
        {"field pictures", false, {{1, false}, {2, false}, {1, false}, {2, false}}, 2, 4, 80000},
        // 3:2 pulldown in an interlaced sequence: every other frame shows three fields.
        {"pulldown", false, {{3, true}, {3, false}, {3, true}, {3, false}}, 4, 0, 200000},
        // A progressive sequence: repeat_first_field with top_field_first shows the frame three times.
        {"progressive repeat", true, {{3, true}, {3, false}}, 2, 0, 160000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszName);
        Bytes b;
        Sequence(b);
        ProgressiveSequenceExtension(b, k.bProgressiveSequence);
        Gop(b, true);
        bool bFirst = true;
        for (const auto& [nStructure, bRff] : k.pictures) {
            Picture(b, bFirst ? 1 : 2, nStructure, bRff);
            bFirst = false;
        }
        const VideoPictureCounter c = Count(b);
        EXPECT_EQ(c.Frames(), k.nFrames);
        EXPECT_EQ(c.FieldPictures(), k.nFieldPictures);
        EXPECT_EQ(c.DurationUs(), k.nDurationUs);
    }
}

TEST(VideoPictures, StartCodesCutBetweenFeedsAtAnyByteCountTheSame) {
    Bytes b;
    Sequence(b);
    ProgressiveSequenceExtension(b, false);
    Gop(b, true);
    for (int i = 0; i < 6; ++i) Picture(b, i % 3 == 0 ? 1 : 3, 3, i % 2 == 0);
    // Pictures before the first sequence header (a stream cut there) are not counted.
    Bytes cut;
    Picture(cut, 3);
    cut.insert(cut.end(), b.begin(), b.end());
    const VideoPictureCounter whole = Count(cut);
    EXPECT_EQ(whole.Pictures(), 6);
    // Short pieces cut every code; longer ones put codes on the edges of the
    // vector scan's steps (32, 16 and the byte loop's rest).
    for (size_t nPiece : {1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 34, 35, 36, 51, 100, 131, 184}) {
        SCOPED_TRACE(nPiece);
        const VideoPictureCounter c = Count(cut, nPiece);
        EXPECT_EQ(c.Pictures(), whole.Pictures());
        EXPECT_EQ(c.DisplayFields(), whole.DisplayFields());
        EXPECT_EQ(c.Gop().nCount, 1);
        EXPECT_EQ(c.TimeCode(), whole.TimeCode());
        EXPECT_EQ(c.AverageBitRate(), whole.AverageBitRate());
    }
}

}  // namespace

namespace {

// A constant-rate MPEG-1 stream at 400,000 bit/s (16,000 bits a picture at
// 25 Hz) with the given buffer (16 kbit units), the first picture's
// vbv_delay, and pictures of nBytes each (their headers included), with
// user data between each picture header and its slice.
Bytes ConstantRate(unsigned nVbv, unsigned nDelay, size_t nBytes, int nPictures) {
    Bytes b;
    const unsigned v = 1000;  // bit_rate_value
    Code(b, 0xB3, {0x16, 0x01, 0x20, 0x13, static_cast<unsigned char>(v >> 10), static_cast<unsigned char>(v >> 2),
                   static_cast<unsigned char>(((v & 3) << 6) | 0x20 | (nVbv >> 5)),
                   static_cast<unsigned char>((nVbv & 0x1F) << 3)});
    Gop(b, true);
    size_t nStart = 0;
    for (int i = 0; i < nPictures; ++i) {
        const unsigned d = i == 0 ? nDelay : 0xFFFF - 1;
        Code(b, 0x00, {0x00, static_cast<unsigned char>((1 << 3) | (d >> 13)), static_cast<unsigned char>(d >> 5),
                       static_cast<unsigned char>((d & 0x1F) << 3)});
        Code(b, 0xB2, {'s', 'c', 'a', 'n'});
        Code(b, 0x01, {});
        const size_t nEnd = (static_cast<size_t>(i) + 1) * nBytes;
        if (b.size() - nStart < nEnd) b.resize(nStart + nEnd, 0xFF);
    }
    Code(b, 0xB7, {});
    return b;
}

}  // namespace

TEST(VideoPictures, TheVideoBufferOfAConstantRateStream) {
    struct Case {
        unsigned nVbv, nDelay;
        size_t nBytes;
        bool bUnder, bOver;
        int64_t nFaultPicture;
    };
    for (const Case& c : {Case{4, 9000, 2000, false, false, -1},   // 0.1 s start-up, pictures at the rate
                          Case{4, 9000, 2600, true, false, -1},    // pictures larger than the rate: runs dry
                          Case{4, 36000, 2000, false, true, 0},    // 0.4 s start-up: 160 kbit before the first
                          Case{1, 9000, 2000, false, true, 0}}) {  // the same 40 kbit in a 16 kbit buffer
        SCOPED_TRACE(std::to_string(c.nVbv) + " " + std::to_string(c.nDelay) + " " + std::to_string(c.nBytes));
        const Bytes b = ConstantRate(c.nVbv, c.nDelay, c.nBytes, 50);
        for (size_t nPiece : {size_t{0}, size_t{7}}) {
            const VideoPictureCounter counter = Count(b, nPiece);
            const VbvFigures& v = counter.Vbv();
            EXPECT_TRUE(v.bSimulated);
            EXPECT_TRUE(v.bConstantRate);
            EXPECT_EQ(v.nBitRate, 400000);
            EXPECT_EQ(v.nBufferBits, int64_t{c.nVbv} * 16384);
            EXPECT_EQ(v.bUnderflow, c.bUnder);
            EXPECT_EQ(v.bOverflow, c.bOver);
            if (c.nFaultPicture >= 0 || (!c.bUnder && !c.bOver)) {
                EXPECT_EQ(v.nFirstFaultPicture, c.nFaultPicture);
            }
            // User data inside a picture leaves it whole: the GOP and the
            // seconds hold every byte, a second 25 pictures.
            ASSERT_EQ(counter.GopRates().size(), 1u);
            EXPECT_EQ(counter.Pictures(), 50);
            ASSERT_EQ(counter.SecondRates().size(), 2u);
            EXPECT_EQ(counter.SecondRates()[0].nDurationUs, 1000000);
            EXPECT_NEAR(static_cast<double>(counter.SecondRates()[1].nVideoBytes), 25.0 * static_cast<double>(c.nBytes), 8);
            EXPECT_EQ(counter.PeakBitRate() / 1000, static_cast<int64_t>(c.nBytes) * 8 * 25 / 1000);
        }
    }
}
