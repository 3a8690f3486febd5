// SPDX-License-Identifier: MIT
// The unit buttons of the Audio, System and Video pages: the presses, what
// leaving the tab and coming back does (the pages differ), and a new file
// after the unit was left in kByte/s.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "CMuxPage.h"
#include "COpenPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "Globals.h"
#include "PageTestSupport.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

namespace {

struct UnitCase {
    const char* pszPage;
    std::string strFile;
    CPropertyPage* (*page)();
    int nTextID, nButtonID;
    const char* pszBits;
    const char* pszBytes;
    bool bKeepsBytesAcrossTabs;  // the page's texts go back and forth with the tab
};

class UnitToggleTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

}  // namespace

TEST_F(UnitToggleTest, PressesTabChangesAndANewFile) {
    const UnitCase kCases[] = {
        {"Audio", WriteTempFile("unit.mp3", HexBytes("FF FB 90 44") + std::string(64, '\0')),
         [] { return static_cast<CPropertyPage*>(GetAnalyzerApp()->m_pAudioPage); }, IDC_AUDIO_BITRATE, IDC_AUDIO_UNIT,
         "128 kbit/s", "15.62 kByte/s", false},
        {"System", WriteTempFile("unit.mpg", SystemStart(9, 3528, 0x07, 0xE1)),
         [] { return static_cast<CPropertyPage*>(GetAnalyzerApp()->m_pMuxPage); }, IDC_RATE_BOUND, IDC_SYSTEM_UNIT,
         "1.411 Mbit/s", "172 kByte/s", false},
        {"Video", WriteTempFile("unit.m1v", SequenceHeader("16 01 20 C3 02 D0 20 A4")),
         [] { return static_cast<CPropertyPage*>(GetAnalyzerApp()->m_pVideoPage); }, IDC_VIDEO_BITRATE, IDC_VIDEO_UNIT,
         "1.152 Mbit/s", "141 kByte/s", true},
    };
    for (const UnitCase& c : kCases) {
        SCOPED_TRACE(c.pszPage);
        ResetProgramState();
        RunProgram(c.strFile, [&] {
            CPropertyPage* page = c.page();
            auto shows = [&](const char* pszText, const char* pszCaption) {
                EXPECT_EQ(Text(page, c.nTextID), pszText);
                EXPECT_EQ(Text(page, c.nButtonID), pszCaption);
            };
            ShowPage(page);
            shows(c.pszBits, "->bytes");
            ClickButton(page, c.nButtonID);
            shows(c.pszBytes, "->bits");
            ClickButton(page, c.nButtonID);
            shows(c.pszBits, "->Bytes");
            ClickButton(page, c.nButtonID);
            shows(c.pszBytes, "->bits");

            // Away and back: the Video page keeps kByte/s; the others paint
            // their bit form again under the caption "->bits".
            g_pSheet->SetActivePage(g_pOpenPage);
            ShowPage(page);
            shows(c.bKeepsBytesAcrossTabs ? c.pszBytes : c.pszBits, "->bits");
            ClickButton(page, c.nButtonID);
            shows(c.pszBits, "->Bytes");

            // Left in kByte/s, then a new file: a new window in the bit form.
            ClickButton(page, c.nButtonID);
            shows(c.pszBytes, "->bits");
            QPointer<QWidget> old = page->GetWidget();
            DropOnto(g_pSheet->GetWidget(), {c.strFile});
            EXPECT_TRUE(old.isNull());
            ShowPage(page);
            shows(c.pszBits, "->bytes");
            ClickButton(page, c.nButtonID);
            shows(c.pszBytes, "->bits");
        });
        EXPECT_TRUE(Seam().boxes.empty());
    }
}
