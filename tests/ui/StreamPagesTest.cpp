// SPDX-License-Identifier: MIT
// Files with more than one MPEG video or audio stream: a page for each, in
// stream order, each reading its own stream; the Streams page last.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "CMuxPage.h"
#include "CStreamsPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "Globals.h"
#include "PageTestSupport.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Tabs = std::vector<std::string>;

struct PageValue {
    const char* pszTab;
    int nID;
    const char* pszText;
};

struct Case {
    const char* pszFixture;
    Tabs tabs;
    std::vector<PageValue>
        values;  // of the pages beyond Video 01 and Audio 01, and of Audio 01 where it is a list stream's
};

class StreamPagesTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

CPropertyPage* PageOf(const std::string& strTab) {
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (strTab == "Video 01" && g_bVideoPageShown) return pApp->m_pVideoPage;
    if (strTab == "Audio 01" && g_bAudioPageShown) return pApp->m_pAudioPage;
    for (const auto& p : g_pSheet->StreamPages())
        if (std::string(p->GetCaption().GetString()) == strTab) return p.get();
    return nullptr;
}

TEST_F(StreamPagesTest, EachMpegStreamGetsItsPage) {
    const Case cases[] = {
        {"ps-dvd-2mp2.mpg",
         {"Program", "System", "Video 01", "Audio 01", "Audio 02", "Streams", "Disc", "Rate"},
         {{"Audio 01", IDC_AUDIO_BITRATE, "192 kbit/s"}, {"Audio 02", IDC_AUDIO_BITRATE, "128 kbit/s"}}},
        {"sys-mpeg1-2mp2.mpg",
         {"Program", "System", "Video 01", "Audio 01", "Audio 02", "Streams", "Disc", "Rate"},
         {{"Audio 01", IDC_SAMPLE_FREQ, "44.1 kHz"}, {"Audio 02", IDC_SAMPLE_FREQ, "32 kHz"}}},
        {"ts-two-programs.ts",
         {"Program", "Video 01", "Video 02", "Audio 01", "Audio 02", "Streams", "Disc", "Rate"},
         {{"Video 01", IDC_WIDTH, "160"}, {"Video 02", IDC_WIDTH, "176"}, {"Audio 02", IDC_SAMPLE_FREQ, "44.1 kHz"}}},
        // MP2 declared as private data: its PES stream id makes it Audio 01.
        {"ts-m2ts-private-mp2.m2ts",
         {"Program", "Video 01", "Audio 01", "Streams", "Disc", "Rate"},
         {{"Audio 01", IDC_AUDIO_BITRATE, "192 kbit/s"}}},
        // AC-3 only: no MPEG audio page.
        {"ps-dvd-ac3.mpg", {"Program", "System", "Video 01", "Streams", "Disc", "Rate"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFixture);
        ResetProgramState();
        RunProgram(Fixture(c.pszFixture), [&] {
            CAnalyzerApp* pApp = GetAnalyzerApp();
            if (g_bMuxPageShown) ShowPage(pApp->m_pMuxPage);
            EXPECT_EQ(TabCaptions(), c.tabs);
            for (const PageValue& v : c.values) {
                SCOPED_TRACE(v.pszTab);
                CPropertyPage* pPage = PageOf(v.pszTab);
                ASSERT_NE(pPage, nullptr);
                ShowPage(pPage);
                EXPECT_EQ(Text(pPage, v.nID), v.pszText);
            }
            ShowPage(pApp->m_pStreamsPage);
            auto* pList = dynamic_cast<CListCtrl*>(pApp->m_pStreamsPage->GetDlgItem(IDC_STREAM_LIST));
            ASSERT_NE(pList, nullptr);
            EXPECT_EQ(static_cast<size_t>(pList->GetItemCount()), g_pSheet->m_streams.streams.size());
        });
    }
}

// The next file's pages replace all of them: none of the extra pages stays.
TEST_F(StreamPagesTest, ANewFileRemovesTheExtraPages) {
    RunProgram(Fixture("ts-two-programs.ts"), [] {
        ASSERT_EQ(g_pSheet->StreamPages().size(), 2u);
        g_pSheet->IdentifyFile(Fixture("audio-mp2-48k.mp2").c_str());
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
        EXPECT_TRUE(g_pSheet->StreamPages().empty());
        ShowPage(GetAnalyzerApp()->m_pStreamsPage);
        auto* pList = dynamic_cast<CListCtrl*>(GetAnalyzerApp()->m_pStreamsPage->GetDlgItem(IDC_STREAM_LIST));
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->GetItemCount(), 1);
        EXPECT_EQ(std::string(pList->GetItemText(0, 2).GetString()), "MPEG-1 Layer II stereo, 192 kbit/s, 48 kHz");
    });
}

}  // namespace
