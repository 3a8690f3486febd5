// SPDX-License-Identifier: MIT
// The Video page on the real widgets: the sequence header's texts, the two
// flags, the user data and the bar; the frame-rate text that a code outside
// 1 to 8 leaves as it was.
#include "CAnalyzerApp.h"
#include "CMother.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "Globals.h"
#include "PageTestSupport.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::vector<int> kIndicators = {IDC_LOAD_MATRIX, IDC_VIDEO_CSPS, IDC_USER_DATA_LABEL, IDC_USER_DATA};
constexpr COLORREF kNavy = RGB(0, 0, 0x80);

class VideoPageTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

CVideoPage* VideoPage() { return GetAnalyzerApp()->m_pVideoPage; }

std::string VideoFile(const std::string& strName, const std::string& strHeader) {
    return WriteTempFile(strName, SequenceHeader(strHeader));
}

}  // namespace

TEST_F(VideoPageTest, ShowsTheSequenceHeader) {
    const struct {
        const char* pszName;
        std::string strBytes;
        const char* pszBitRate;
        std::set<int> lit;
        const char* pszUserData;
        int nFillTop;
    } kCases[] = {
        {"cif.m1v", SequenceHeader("16 01 20 C3 02 D0 20 A4"), "1.152 Mbit/s", {IDC_VIDEO_CSPS}, "", 66},
        // The all-ones bit-rate field: the real value as text, a full bar.
        {"ones.m1v", SequenceHeader("16 01 20 C3 FF FF E0 A4"), "104.857 Mbit/s", {IDC_VIDEO_CSPS}, "", 15},
        // User data right behind the header; the load-matrix flag without CSPS.
        {"userdata.m1v",
         HexBytes("00 00 01 B3 16 01 20 C3 02 D0 20 A2 00 00 01 B2") + "Hello" + HexBytes("00 00 01 B8 00 00 00 00"),
         "1.152 Mbit/s",
         {IDC_LOAD_MATRIX, IDC_USER_DATA_LABEL, IDC_USER_DATA},
         "Hello",
         66},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        ResetProgramState();
        const std::string file = WriteTempFile(c.pszName, c.strBytes);
        RunProgram(file, [&] {
            ASSERT_EQ(ActiveTabCaption(), "Video 01");
            CVideoPage* page = VideoPage();
            PaintNow(page);
            EXPECT_EQ(Text(page, IDC_WIDTH), "352");
            EXPECT_EQ(Text(page, IDC_HEIGHT), "288");
            EXPECT_EQ(Text(page, IDC_FRAME_RATE), "25 fps");
            EXPECT_EQ(Text(page, IDC_VIDEO_BITRATE), c.pszBitRate);
            EXPECT_EQ(Text(page, IDC_VBV), "40 kByte");
            EXPECT_EQ(LitAmong(page, kIndicators), c.lit);
            EXPECT_EQ(Text(page, IDC_USER_DATA), c.pszUserData);

            const QImage image = Grab(page);
            EXPECT_TRUE(IsColour(image, 35, c.nFillTop, kNavy));
            EXPECT_FALSE(IsColour(image, 35, c.nFillTop - 1, kNavy));
            EXPECT_TRUE(IsColour(image, 35, 234, kNavy));
        });
        EXPECT_TRUE(Seam().boxes.empty());
    }
}

TEST_F(VideoPageTest, AFrameRateCodeOutsideOneToEightKeepsTheEarlierText) {
    const std::string code0 = VideoFile("code0.m1v", "16 01 20 C0 02 D0 20 A4");
    const std::string code9 = VideoFile("code9.m1v", "16 01 20 C9 02 D0 20 A4");
    const std::string code4 = VideoFile("code4.m1v", "16 01 20 C4 02 D0 20 A4");
    // The first video file of the run: nothing to keep.
    RunProgram(code0, [&] {
        PaintNow(VideoPage());
        EXPECT_EQ(Text(VideoPage(), IDC_FRAME_RATE), "");
        DropOnto(g_pSheet->GetWidget(), {code4});
        EXPECT_EQ(Text(VideoPage(), IDC_FRAME_RATE), "29,97 fps");
        DropOnto(g_pSheet->GetWidget(), {code9});
        EXPECT_EQ(Text(VideoPage(), IDC_FRAME_RATE), "29,97 fps");
        EXPECT_EQ(Text(VideoPage(), IDC_WIDTH), "352");
    });
}
