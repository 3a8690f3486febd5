// SPDX-License-Identifier: MIT
// The System page on the real widgets: the system header's texts, flags and
// bar, and the pages it brings in for the streams it finds.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "CMuxPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "Globals.h"
#include "PageTestSupport.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::vector<int> kFlags = {IDC_FIXED, IDC_SYSTEM_CSPS, IDC_AUDIO_LOCK, IDC_VIDEO_LOCK};
constexpr COLORREF kNavy = RGB(0, 0, 0x80);
const std::string kPacketError = "ERROR in audio packet header!";

using Tabs = std::vector<std::string>;

class SystemPageTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

CAnalyzerApp* App() { return GetAnalyzerApp(); }

}  // namespace

TEST_F(SystemPageTest, ShowsTheSystemHeader) {
    const struct {
        int nLengthLow, nRateBound, nByte21, nByte22;
        const char* pszRate;
        const char* pszKBytes;
        const char* pszCount;
        const char* pszAudioBound;
        const char* pszVideoBound;
        std::set<int> lit;
        int nFillTop;
    } kCases[] = {
        {9,
         3528,
         0x07,
         0xE1,
         "1.411 Mbit/s",
         "172 kByte/s",
         "1",
         "1",
         "1",
         {IDC_FIXED, IDC_SYSTEM_CSPS, IDC_AUDIO_LOCK, IDC_VIDEO_LOCK},
         28},
        // Above the scale: the text shows the rate, the bar is full.
        {0, 5000, 0xFD, 0x21, "2.000 Mbit/s", "244 kByte/s", "-2", "63", "1", {IDC_SYSTEM_CSPS}, 15},
        {12, 84, 0xFE, 0x20, "0.034 Mbit/s", "  4 kByte/s", "2", "63", "0", {IDC_FIXED}, 230},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszRate);
        ResetProgramState();
        const std::string file =
            WriteTempFile("header.mpg", SystemStart(c.nLengthLow, c.nRateBound, c.nByte21, c.nByte22));
        RunProgram(file, [&] {
            // Neither packet: no further page.
            EXPECT_EQ(TabCaptions(), Tabs({"Program", "System", "Streams"}));
            EXPECT_EQ(g_bVideoPageShown + g_bAudioPageShown, 0);
            CMuxPage* page = App()->m_pMuxPage;
            PaintNow(page);
            EXPECT_EQ(Text(page, IDC_RATE_BOUND), c.pszRate);
            EXPECT_EQ(Text(page, IDC_STREAM_COUNT), c.pszCount);
            EXPECT_EQ(Text(page, IDC_AUDIO_BOUND), c.pszAudioBound);
            EXPECT_EQ(Text(page, IDC_VIDEO_BOUND), c.pszVideoBound);
            EXPECT_EQ(LitAmong(page, kFlags), c.lit);

            const QImage image = Grab(page);
            EXPECT_TRUE(IsColour(image, 35, c.nFillTop, kNavy));
            EXPECT_FALSE(IsColour(image, 35, c.nFillTop - 1, kNavy));
            EXPECT_TRUE(IsColour(image, 35, 234, kNavy));
            EXPECT_FALSE(IsColour(image, 35, 235, kNavy));

            ClickButton(page, IDC_SYSTEM_UNIT);
            EXPECT_EQ(Text(page, IDC_RATE_BOUND), c.pszKBytes);
            EXPECT_EQ(Text(page, IDC_SYSTEM_UNIT), "->bits");
        });
        EXPECT_TRUE(Seam().boxes.empty());
    }
}

TEST_F(SystemPageTest, AudioAndVideoBringInBothPagesInThatOrder) {
    // Audio first in the file; the pages still follow as Video, Audio.
    const std::string file = WriteTempFile("av.mpg", SystemStart(12, 3528, 0x07, 0xE1) +
                                                         Packet(0xC0, HexBytes("FF FD E0 C0") + std::string(8, '\0')) +
                                                         Packet(0xE0, SequenceHeader("16 01 20 C3 02 D0 20 A4")));
    RunProgram(file, [&] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "System", "Video 01", "Audio 01", "Streams"}));
        EXPECT_EQ(ActiveTabCaption(), "System");
        EXPECT_EQ(g_bMuxPageShown + g_bVideoPageShown + g_bAudioPageShown, 3);
        ShowPage(App()->m_pAudioPage);
        EXPECT_EQ(Text(App()->m_pAudioPage, IDC_AUDIO_BITRATE), "384 kbit/s");
        ShowPage(App()->m_pVideoPage);
        EXPECT_EQ(Text(App()->m_pVideoPage, IDC_WIDTH), "352");
    });
    EXPECT_TRUE(Seam().boxes.empty());
}

TEST_F(SystemPageTest, VideoOnlyAddsOnlyTheVideoPage) {
    const std::string file = WriteTempFile(
        "video-only.mpg", SystemStart(9, 3528, 0x07, 0xE1) + Packet(0xE0, SequenceHeader("16 01 20 C3 02 D0 20 A4")));
    RunProgram(file, [&] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "System", "Video 01", "Streams"}));
        EXPECT_EQ(g_bVideoPageShown, 1);
        EXPECT_EQ(g_bAudioPageShown, 0);
        // The next file replaces System and Video; nothing else is touched.
        DropOnto(g_pSheet->GetWidget(), {Fixture("video-mpeg1.m1v")});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(g_bMuxPageShown + g_bAudioPageShown, 0);
        EXPECT_EQ(g_bVideoPageShown, 1);
    });
    EXPECT_TRUE(Seam().boxes.empty());
}

TEST_F(SystemPageTest, ARejectedAudioPacketIsReportedAndALaterOneIsTaken) {
    // The first audio packet has an MPEG-2 header byte (0x80) behind its length.
    std::string rejected = HexBytes("00 00 01 C0 00 08 80 80 05 21 00 01 00 01");
    const std::string file =
        WriteTempFile("rejected.mpg", SystemStart(12, 3528, 0x07, 0xE1) + rejected +
                                          Packet(0xC0, HexBytes("FF FB 90 30") + std::string(8, '\0')) +
                                          Packet(0xE0, SequenceHeader("16 01 20 C3 02 D0 20 A4")));
    Tabs tabsDuringBox;
    int nAudioShownDuringBox = -1;
    Seam().onBox = [&](const TestSeam::Box&) {
        tabsDuringBox = TabCaptions();
        nAudioShownDuringBox = g_bAudioPageShown;
    };
    RunProgram(file, [&] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "System", "Video 01", "Audio 01", "Streams"}));
        ShowPage(App()->m_pAudioPage);
        // The accepted packet's header: stereo, 128 kbit/s.
        EXPECT_EQ(Text(App()->m_pAudioPage, IDC_AUDIO_BITRATE), "128 kbit/s");
        EXPECT_TRUE(Lit(App()->m_pAudioPage, IDC_STEREO));
    });
    ASSERT_EQ(Seam().boxes.size(), 1u);
    EXPECT_EQ(Seam().boxes[0].strText, kPacketError);
    EXPECT_EQ(Seam().boxes[0].nType, UINT(MB_OK));
    // Shown while the System page was being made, before any page was added.
    EXPECT_EQ(tabsDuringBox, Tabs({"Program", "System"}));
    EXPECT_EQ(nAudioShownDuringBox, 0);
}
