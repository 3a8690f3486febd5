// SPDX-License-Identifier: MIT
// The disc checks on stream lists made here: before the whole-file pass the
// rules that need it are not measured and decide nothing; the best target
// and system by the frame size, standard and rate.
#include "disc/DiscCheck.h"
#include "container/StreamList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FileStreams Streams(int nMpeg, int w, int h, long long num, long long den, int nSampleRate) {
    FileStreams s;
    StreamEntry v;
    v.nStreamId = 0xE0;
    v.nKind = StreamKind::Video;
    v.nFormat = StreamFormat::MpegVideo;
    v.bDecoded = true;
    v.values.nMpegVersion = nMpeg;
    v.values.nWidth = w, v.values.nHeight = h;
    v.values.nFrameRateNum = num, v.values.nFrameRateDen = den;
    v.values.nAspectCode = nMpeg == 2 ? 2 : 8;
    v.values.nBitRate = nMpeg == 2 ? 2500000 : 1150000;
    v.values.nVbvBufferBits = nMpeg == 2 ? 112 * 16384 : 20 * 16384;
    s.streams.push_back(v);
    StreamEntry a;
    a.nStreamId = 0xC0;
    a.nKind = StreamKind::Audio;
    a.nFormat = StreamFormat::MpegAudio;
    a.bDecoded = true;
    a.values.nMpegVersion = 1, a.values.nLayer = 2;
    a.values.nSampleRate = nSampleRate;
    a.values.nBitRate = 224000;
    s.streams.push_back(a);
    return s;
}

const DiscRule* Find(const DiscVerdict& v, const std::string& strId) {
    for (const DiscRule& r : v.rules)
        if (r.strId == strId) return &r;
    return nullptr;
}

TEST(DiscCheck, BeforeThePassItsRulesAreNotMeasuredAndDecideNothing) {
    FileStreams s = Streams(1, 352, 288, 25, 1, 44100);
    const DiscVerdict quick = CheckDisc(s, FileKindSystem, DiscTarget::VideoCd);
    EXPECT_EQ(quick.strTarget, "Video CD 2.0 (PAL)");
    EXPECT_EQ(quick.result, RuleResult::Pass);
    EXPECT_EQ(quick.nFailed, 0);
    EXPECT_GT(quick.nNotMeasured, 0);
    EXPECT_EQ(quick.nPassed + quick.nFailed + quick.nNotMeasured, static_cast<int>(quick.rules.size()));
    for (const char* pszId : {"video.buffer", "mux.pack-size", "mux.rate", "mux.system-header", "timestamps.breaks"}) {
        SCOPED_TRACE(pszId);
        const DiscRule* r = Find(quick, pszId);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->result, RuleResult::NotMeasured);
        EXPECT_TRUE(r->strMeasured.empty());
        EXPECT_FALSE(r->strLimit.empty());
    }
    EXPECT_EQ(Find(quick, "video.size")->result, RuleResult::Pass);
    // A Video CD is shown at 4:3 whatever pixel shape it names; a DVD's MPEG-1
    // stream must name a 4:3 one; no target takes a forbidden code.
    struct AspectCase {
        int nCode;
        DiscTarget target;
        RuleResult result;
    };
    for (const AspectCase& k : {AspectCase{8, DiscTarget::VideoCd, RuleResult::Pass},
                                AspectCase{3, DiscTarget::VideoCd, RuleResult::Pass},
                                AspectCase{9, DiscTarget::VideoCd, RuleResult::Pass},
                                AspectCase{0, DiscTarget::VideoCd, RuleResult::Fail},
                                AspectCase{15, DiscTarget::VideoCd, RuleResult::Fail},
                                AspectCase{8, DiscTarget::Dvd, RuleResult::Pass},
                                AspectCase{9, DiscTarget::Dvd, RuleResult::Fail}}) {
        SCOPED_TRACE(k.nCode);
        FileStreams a = s;
        a.streams[0].values.nAspectCode = k.nCode;
        EXPECT_EQ(Find(CheckDisc(a, FileKindSystem, k.target), "video.aspect")->result, k.result);
    }
    EXPECT_EQ(quick.nVideoRateLimit, 1151929);
    EXPECT_EQ(quick.nMuxRateLimit, 1411200);

    // After the pass: a 2048-byte pack fails the Video CD, an overfull buffer too.
    s.disc.bCounted = true;
    s.disc.packs.nPacks = 10;
    s.disc.packs.nMinPackBytes = s.disc.packs.nMaxPackBytes = s.disc.packs.nCommonPackBytes = 2048;
    s.disc.packs.nFirstMuxRate = s.disc.packs.nMaxMuxRate = 1411200;
    s.disc.packs.nSystemHeaders = 1;
    s.disc.packs.streamIds = {0xC0, 0xE0};
    s.disc.vbv.bSimulated = true;
    s.disc.vbv.bOverflow = true;
    s.disc.vbv.nFirstFaultPicture = 3;
    s.disc.vbv.nFirstFaultUs = 120000;
    const DiscVerdict counted = CheckDisc(s, FileKindSystem, DiscTarget::VideoCd);
    EXPECT_EQ(counted.result, RuleResult::Fail);
    EXPECT_EQ(Find(counted, "mux.pack-size")->result, RuleResult::Fail);
    EXPECT_EQ(Find(counted, "video.buffer")->strMeasured, "overflow at picture 3, 120 ms");
    EXPECT_EQ(Find(counted, "mux.rate")->result, RuleResult::Pass);
    EXPECT_EQ(Find(counted, "mux.stream-ids")->strMeasured, "C0, E0");
}

TEST(DiscCheck, TheBestTargetAndSystemFollowSizeStandardAndRate) {
    struct Case {
        int nMpeg, w, h;
        long long num, den;
        int nSampleRate;
        DiscTarget target;
        const char* pszTarget;
    };
    for (const Case& c : {Case{1, 352, 288, 25, 1, 44100, DiscTarget::VideoCd, "Video CD 2.0 (PAL)"},
                          Case{1, 352, 240, 30000, 1001, 44100, DiscTarget::VideoCd, "Video CD 2.0 (NTSC)"},
                          Case{2, 480, 576, 25, 1, 44100, DiscTarget::SuperVideoCd, "Super Video CD (PAL)"},
                          Case{2, 480, 480, 30000, 1001, 44100, DiscTarget::SuperVideoCd, "Super Video CD (NTSC)"},
                          Case{2, 720, 576, 25, 1, 48000, DiscTarget::Dvd, "DVD-Video (PAL)"},
                          Case{2, 720, 480, 24000, 1001, 48000, DiscTarget::Dvd, "DVD-Video (NTSC)"},
                          // MPEG-1 at the Video CD size with DVD audio: the DVD fails fewer rules.
                          Case{1, 352, 288, 25, 1, 48000, DiscTarget::Dvd, "DVD-Video (PAL)"}}) {
        SCOPED_TRACE(c.pszTarget);
        const FileStreams s = Streams(c.nMpeg, c.w, c.h, c.num, c.den, c.nSampleRate);
        EXPECT_EQ(BestDiscTarget(s, FileKindSystem), c.target);
        const DiscVerdict v = CheckDisc(s, FileKindSystem, DiscTarget::Auto);
        EXPECT_EQ(v.target, c.target);
        EXPECT_EQ(v.strTarget, c.pszTarget);
    }
    DiscTarget t = DiscTarget::Auto;
    EXPECT_TRUE(DiscTargetFromKey("svcd", t));
    EXPECT_EQ(t, DiscTarget::SuperVideoCd);
    EXPECT_FALSE(DiscTargetFromKey("SVCD", t));
}

}  // namespace
