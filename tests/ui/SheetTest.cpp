// SPDX-License-Identifier: MIT
// The application and the sheet with the Program page: start-up with and
// without a file, drops, the Open dialog, Play and the caption.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "CMuxPage.h"
#include "COpenPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "ExpectedTable.h"
#include "FileKind.h"
#include "Globals.h"
#include "InfoReport.h"
#include "PageTestSupport.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using Tabs = std::vector<std::string>;

namespace {

class SheetTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

CWnd* PlayButton() { return g_pOpenPage->GetDlgItem(IDC_PLAY); }
void Click(CWnd* pButton) { static_cast<QPushButton*>(pButton->GetWidget())->click(); }

// Shows the Program page and paints it, as the user sees Play.
bool PlayEnabledWhenShown() {
    g_pSheet->SetActivePage(g_pOpenPage);
    PaintNow(g_pOpenPage);
    return PlayButton()->IsWindowEnabled();
}

std::string Caption() { return g_pSheet->GetWidget()->windowTitle().toStdString(); }

std::string NotMpegReport(const std::string& bytes) {
    unsigned char ab[4] = {};
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) ab[i] = static_cast<unsigned char>(bytes[i]);
    return FormatNotMpegReport(ab);
}

const std::string kNotMpegBytes = "Hello, \xE9t\xE9!\n";

}  // namespace

TEST_F(SheetTest, StartedWithoutAFileShowsTheProgramPageAloneCaptionedOrvane) {
    RunProgram("", [] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
        PaintNow(g_pSheet);
        EXPECT_EQ(Caption(), "Orvane");
        EXPECT_FALSE(PlayEnabledWhenShown());
        EXPECT_EQ(g_pSheet->GetWidget()->parentWidget(), nullptr);
        EXPECT_TRUE(g_pSheet->HasHelpButton());
    });
    EXPECT_TRUE(Seam().boxes.empty());
    EXPECT_EQ(g_pSheet, nullptr);
}

TEST_F(SheetTest, StartedWithAnAudioFileOpensOnItsTabAndCaptionsThePathAtThePaint) {
    std::string file = Fixture("audio-mp2-48k.mp2");
    RunProgram(file, [&] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
        EXPECT_EQ(ActiveTabCaption(), "Audio 01");
        EXPECT_EQ(g_bAudioPageShown, 1);
        EXPECT_EQ(g_bFileOpen, 1);
        PaintNow(g_pSheet);
        EXPECT_EQ(Caption(), file);
        // Play, enabled now, hands over the command-line tail unchanged.
        EXPECT_TRUE(PlayEnabledWhenShown());
        Click(PlayButton());
        EXPECT_EQ(Seam().opened, std::vector<std::string>({file}));
    });
}

TEST_F(SheetTest, StartedWithASystemStreamOpensOnTheSystemTab) {
    RunProgram(Fixture("sys-mpeg1.mpg"), [] {
        ASSERT_GE(TabCaptions().size(), 2u);
        EXPECT_EQ(TabCaptions()[1], "System");
        EXPECT_EQ(ActiveTabCaption(), "System");
        EXPECT_EQ(g_bMuxPageShown, 1);
        EXPECT_NE(GetAnalyzerApp()->m_pMuxPage->GetWidget(), nullptr);
    });
}

TEST_F(SheetTest, StartedWithAFileThatIsNotMpegReportsFirstThenShowsTheProgramPage) {
    std::string file = WriteTempFile("notes.txt", kNotMpegBytes);
    bool bSheetExisted = true;
    int nOpenDuringBox = -1;
    Seam().onBox = [&](const TestSeam::Box&) {
        bSheetExisted = g_pSheet->GetWidget() != nullptr;
        nOpenDuringBox = g_bFileOpen;
    };
    RunProgram(file, [] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
        EXPECT_EQ(g_bFileOpen, 0);
        PaintNow(g_pSheet);
        EXPECT_EQ(Caption(), "Orvane");
    });
    ASSERT_EQ(Seam().boxes.size(), 1u);
    const TestSeam::Box& box = Seam().boxes[0];
    EXPECT_FALSE(bSheetExisted);
    EXPECT_EQ(nOpenDuringBox, 1);  // the file closes after the box
    EXPECT_EQ(box.pOwner, nullptr);
    EXPECT_EQ(box.strCaption, file);
    EXPECT_EQ(box.nType, MB_OK);
    EXPECT_EQ(CString(box.strText).ToLatin1(), NotMpegReport(kNotMpegBytes));
}

TEST_F(SheetTest, NamesThatDoNotOpenLeaveTheProgramPageAloneSilently) {
    // A name one byte too long to fit, whose first 259 bytes name a real
    // audio file: cutting it would open that file.
    std::string dir = TempDir() + "/";
    std::string fits = dir + std::string(259 - dir.size(), 'a');
    WriteTempFile(fits.substr(dir.size()), std::string("\xFF\xFD\x90\x04", 4) + std::string(400, '\0'));
    const std::string names[] = {
        "/nonexistent/clip.mpg",
        std::string(1, '"').append(Fixture("audio-mp2-48k.mp2")).append(1, '"'),  // the quotes are part of the name
        fits + "b",
    };
    for (const std::string& name : names) {
        ResetProgramState();
        RunProgram(name, [] {
            EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
            EXPECT_EQ(g_bFileOpen, 0);
        });
        EXPECT_TRUE(Seam().boxes.empty()) << name;
    }
    // The 259-byte name itself fits and opens.
    ResetProgramState();
    RunProgram(fits, [] { EXPECT_EQ(ActiveTabCaption(), "Audio 01"); });
}

TEST_F(SheetTest, DropsIdentifyTheFirstLocalFile) {
    RunProgram("", [] {
        QWidget* target = g_pOpenPage->GetDlgItem(IDC_OPEN)->GetWidget();  // anywhere on the sheet
        DropOnto(target, {Fixture("audio-mp2-48k.mp2")});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
        EXPECT_EQ(ActiveTabCaption(), "Audio 01");
        // Three at once: only the first counts.
        DropOnto(g_pSheet->GetWidget(),
                 {Fixture("video-mpeg1.m1v"), Fixture("audio-mp2-48k.mp2"), Fixture("not-mpeg.txt")});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(ActiveTabCaption(), "Video 01");
        EXPECT_EQ(g_bAudioPageShown, 0);
        EXPECT_EQ(g_bVideoPageShown, 1);
        PaintNow(g_pSheet);
        EXPECT_EQ(Caption(), Fixture("video-mpeg1.m1v"));
    });
    EXPECT_TRUE(Seam().boxes.empty());
}

TEST_F(SheetTest, ADropWhileASystemStreamIsShownReplacesItsPages) {
    RunProgram(Fixture("sys-mpeg1.mpg"), [] {
        CAnalyzerApp* app = GetAnalyzerApp();
        // The System page's creation handler added the pages it found.
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "System", "Video 01", "Audio 01", "Streams", "Disc", "Rate"}));
        g_pSheet->SetActivePage(app->m_pVideoPage);
        DropOnto(g_pSheet->GetWidget(), {Fixture("audio-mp2-48k.mp2")});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
        EXPECT_EQ(ActiveTabCaption(), "Audio 01");
        EXPECT_EQ(app->m_pMuxPage->GetWidget(), nullptr);
        EXPECT_EQ(app->m_pVideoPage->GetWidget(), nullptr);
        EXPECT_EQ(g_bMuxPageShown + g_bVideoPageShown, 0);
    });
}

TEST_F(SheetTest, TheSameFileDroppedTwiceGetsANewPageWindow) {
    RunProgram("", [] {
        DropOnto(g_pSheet->GetWidget(), {Fixture("audio-mp2-48k.mp2")});
        QPointer<QWidget> first = GetAnalyzerApp()->m_pAudioPage->GetWidget();
        ASSERT_FALSE(first.isNull());
        DropOnto(g_pSheet->GetWidget(), {Fixture("audio-mp2-48k.mp2")});
        EXPECT_TRUE(first.isNull());
        EXPECT_NE(GetAnalyzerApp()->m_pAudioPage->GetWidget(), nullptr);
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
    });
}

TEST_F(SheetTest, ANonMpegDropWhileAudioIsShownReportsOwnedByTheSheetAndClosesTheFile) {
    std::string file = WriteTempFile("dropped notes.txt", kNotMpegBytes);
    RunProgram(Fixture("audio-mp2-48k.mp2"), [&] {
        PaintNow(g_pSheet);
        DropOnto(g_pSheet->GetWidget(), {file});
        EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
        EXPECT_EQ(g_bFileOpen, 0);
        EXPECT_EQ(g_bAudioPageShown, 0);
        ASSERT_EQ(Seam().boxes.size(), 1u);
        EXPECT_EQ(Seam().boxes[0].pOwner, g_pSheet);
        EXPECT_EQ(Seam().boxes[0].strCaption, file);
        // With no file open a paint leaves the caption as it was.
        PaintNow(g_pSheet);
        EXPECT_EQ(Caption(), Fixture("audio-mp2-48k.mp2"));
        EXPECT_FALSE(PlayEnabledWhenShown());
    });
}

TEST_F(SheetTest, AnOverLongDroppedNameEndsTheDropAndLeavesTheOpenFile) {
    std::string dir = TempDir() + "/";
    std::string fits = dir + std::string(259 - dir.size(), 'd');
    WriteTempFile(fits.substr(dir.size()), std::string("\xFF\xFD\x90\x04", 4) + std::string(400, '\0'));
    const std::string video = Fixture("video-mpeg1.m1v");
    RunProgram(video, [&] {
        // Too long for the name buffer, and cutting it would name the audio
        // file: no name is delivered, so the handler ends there.
        DropOnto(g_pSheet->GetWidget(), {fits + "x"});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(g_bFileOpen, 1);
        EXPECT_EQ(g_bVideoPageShown, 1);
        EXPECT_STREQ(g_szFileName, video.c_str());
        EXPECT_TRUE(PlayEnabledWhenShown());
    });
    EXPECT_TRUE(Seam().boxes.empty());
}

TEST_F(SheetTest, TheOpenDialogIdentifiesTheChosenFile) {
    std::string notMpeg = WriteTempFile("chosen.txt", kNotMpegBytes);
    Seam().fileAnswers = {Fixture("video-mpeg1.m1v"), notMpeg, std::nullopt, Fixture("audio-mp2-48k.mp2")};
    RunProgram(Fixture("sys-mpeg1.mpg"), [&] {
        // The Program page gets its window when first shown.
        EXPECT_EQ(g_pOpenPage->GetWidget(), nullptr);
        g_pSheet->SetActivePage(g_pOpenPage);
        CWnd* open = g_pOpenPage->GetDlgItem(IDC_OPEN);

        // An MPEG file: its page replaces the System page and comes to the front.
        Click(open);
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(ActiveTabCaption(), "Video 01");
        ASSERT_EQ(Seam().fileRequests.size(), 1u);
        const FileDialogRequest& req = Seam().fileRequests[0];
        ASSERT_EQ(req.nameFilters.size(), 3);
        EXPECT_EQ(req.nameFilters[0], "MPEG files (*.mp* *.dat *.vbs)");
        EXPECT_EQ(req.nameFilters[2], "All files (*)");
        // The middle one lists every kind read: each fixture the program
        // reads matches it, and a text file does not.
        const QString strMiddle = req.nameFilters[1];
        const qsizetype nOpen = strMiddle.indexOf('(');
        const QStringList patterns = strMiddle.mid(nOpen + 1, strMiddle.size() - nOpen - 2).split(' ');
        for (const ExpectedRow& row : ReadExpectedTable(Fixture("expected.tsv"))) {
            const bool bRead = ReportFile(Fixture(row.at("file"))).bReported;
            EXPECT_TRUE(!bRead || QDir::match(patterns, QString::fromStdString(row.at("file")))) << row.at("file");
        }
        EXPECT_FALSE(QDir::match(patterns, "not-mpeg.txt"));
        EXPECT_EQ(req.dwFlags, OFN_FILEMUSTEXIST);
        EXPECT_TRUE(req.bOpenFileDialog);
        EXPECT_EQ(req.pOwner, g_pSheet);

        // Not MPEG: reported over the sheet; the Program page stays in front.
        g_pSheet->SetActivePage(g_pOpenPage);
        Click(open);
        EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
        EXPECT_EQ(ActiveTabCaption(), "Program");
        ASSERT_EQ(Seam().boxes.size(), 1u);
        EXPECT_EQ(Seam().boxes[0].pOwner, g_pSheet);
        EXPECT_EQ(Seam().boxes[0].strCaption, notMpeg);
        EXPECT_FALSE(PlayEnabledWhenShown());

        // Cancel leaves the file and pages alone.
        DropOnto(g_pSheet->GetWidget(), {Fixture("video-mpeg1.m1v")});
        g_pSheet->SetActivePage(g_pOpenPage);
        Click(open);
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(g_bFileOpen, 1);
        EXPECT_STREQ(g_szFileName, Fixture("video-mpeg1.m1v").c_str());
        EXPECT_TRUE(PlayEnabledWhenShown());

        Click(open);
        EXPECT_EQ(ActiveTabCaption(), "Audio 01");
        EXPECT_TRUE(PlayEnabledWhenShown());
        Click(PlayButton());
        EXPECT_EQ(Seam().opened, std::vector<std::string>({Fixture("audio-mp2-48k.mp2")}));
    });
}

// A chosen name too long for the name buffer: said in a box; the open file
// and its pages stay, as for a drop of such a name.
TEST_F(SheetTest, OpenWithANameTooLongKeepsTheFileAndSaysSo) {
    const std::string file = Fixture("sys-mpeg1.mpg");
    const std::string strLong = TempDir() + "/" + std::string(259 - TempDir().size(), 'n');
    ASSERT_EQ(strLong.size(), 260u);
    Seam().fileAnswers = {strLong};
    RunProgram(file, [&] {
        const std::vector<std::string> tabs = TabCaptions();
        g_pSheet->SetActivePage(g_pOpenPage);
        Click(g_pOpenPage->GetDlgItem(IDC_OPEN));
        EXPECT_EQ(TabCaptions(), tabs);
        EXPECT_EQ(g_bFileOpen, 1);
        EXPECT_STREQ(g_szFileName, file.c_str());
        EXPECT_TRUE(PlayEnabledWhenShown());
        ASSERT_EQ(Seam().boxes.size(), 1u);
        EXPECT_EQ(Seam().boxes[0].strText, COpenPage::kNameTooLongText);
        EXPECT_EQ(Seam().boxes[0].strCaption, "orvane");
    });
}

// Tab goes from the tab row through the shown page's controls, then OK,
// Cancel, (Apply, disabled) and Help, on every page however it was added.
TEST_F(SheetTest, TheTabOrderIsTheTabRowThePagesControlsThenTheButtons) {
    RunProgram(Fixture("sys-mplex.mpg"), [] {
        QTabWidget* tabs = g_pSheet->GetTabWidget();
        auto chain = [tabs] {
            std::vector<QWidget*> v;
            QWidget* w = tabs->tabBar();
            do {
                // (A widget with a focus proxy hands the focus on to it.)
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(g_pSheet->GetWidget()) && w->isEnabled() &&
                    !w->focusProxy())
                    v.push_back(w);
                w = w->nextInFocusChain();
            } while (w != tabs->tabBar() && v.size() < 100);
            return v;
        };
        auto button = [](int nID) { return g_pSheet->GetDlgItem(nID)->GetWidget(); };
        for (CPropertyPage* page :
             {static_cast<CPropertyPage*>(GetAnalyzerApp()->m_pMuxPage),
              static_cast<CPropertyPage*>(GetAnalyzerApp()->m_pVideoPage), static_cast<CPropertyPage*>(g_pOpenPage)}) {
            g_pSheet->SetActivePage(page);
            std::vector<QWidget*> want = {tabs->tabBar()};
            for (QWidget* w : page->ControlWidgets())
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(g_pSheet->GetWidget()) && w->isEnabled())
                    want.push_back(w);
            ASSERT_GE(want.size(), 2u) << page->GetCaption().str();
            for (int nID : {IDOK, IDCANCEL, ID_HELP}) want.push_back(button(nID));
            EXPECT_EQ(chain(), want) << page->GetCaption().str();
        }
    });
}

TEST_F(SheetTest, HelpGoesToTheApplicationsHelpCommand) {
    RunProgram("", [] {
        Click(g_pSheet->GetDlgItem(ID_HELP));
        ASSERT_EQ(Seam().helpOwners.size(), 1u);
        EXPECT_EQ(Seam().helpOwners[0], g_pSheet);
    });
}

TEST_F(SheetTest, ARelativeNameIsCaptionedAndPlayedAbsolute) {
    QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(Fixture("")));
    RunProgram("audio-mp2-48k.mp2", [] {
        PaintNow(g_pSheet);
        EXPECT_EQ(Caption(), Fixture("audio-mp2-48k.mp2"));
        EXPECT_TRUE(PlayEnabledWhenShown());
        Click(PlayButton());
    });
    QDir::setCurrent(before);
    EXPECT_EQ(Seam().opened, std::vector<std::string>({Fixture("audio-mp2-48k.mp2")}));
}

TEST_F(SheetTest, ATransportStreamOfOtherFormatsShowsItsStreamsPage) {
    // H.264 and AAC: no MPEG page, but the file stays open with its streams.
    const std::string file = Fixture("ts-h264-aac.ts");
    RunProgram(file, [] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Streams"}));
        EXPECT_EQ(ActiveTabCaption(), "Streams");
        EXPECT_EQ(g_bFileOpen, 1);
    });
    EXPECT_TRUE(Seam().boxes.empty());
}

TEST_F(SheetTest, ATransportStreamWithNoStreamFoundIsReportedAndClosed) {
    // Packets, but none that starts a PES and no tables.
    std::string strBytes;
    for (int i = 0; i < 8; ++i) {
        std::string strPacket(188, '\xFF');
        strPacket[0] = '\x47';
        strPacket[1] = '\x00';
        strPacket[2] = '\x30';
        strPacket[3] = static_cast<char>(0x10 | i);
        strBytes += strPacket;
    }
    const std::string file = WriteTempFile("no streams.ts", strBytes);
    RunProgram(file, [] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
        EXPECT_EQ(g_bFileOpen, 0);
    });
    ASSERT_EQ(Seam().boxes.size(), 1u);
    const TestSeam::Box& box = Seam().boxes[0];
    EXPECT_EQ(box.strCaption, file);
    EXPECT_EQ(CString(box.strText)
                  .ToLatin1()
                  .rfind("FATAL ERROR!\nMPEG transport stream without MPEG-1/2 video or audio!!", 0),
              0u);
}

TEST_F(SheetTest, AfterATransportStreamTheNextFileIsReadFromTheFileAgain) {
    RunProgram(Fixture("ts-mpeg2-mp2.ts"), [] {
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Audio 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(ActiveTabCaption(), "Video 01");
        EXPECT_EQ(g_bMuxPageShown, 0);
        // The pages of the next files read that file, not the payloads left behind.
        DropOnto(g_pSheet->GetWidget(), {Fixture("audio-mp3-44k.mp3")});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
        ShowPage(GetAnalyzerApp()->m_pAudioPage);
        EXPECT_EQ(Text(GetAnalyzerApp()->m_pAudioPage, IDC_SAMPLE_FREQ), "44.1 kHz");
        DropOnto(g_pSheet->GetWidget(), {Fixture("video-mpeg2enc.m1v")});
        EXPECT_EQ(Text(GetAnalyzerApp()->m_pVideoPage, IDC_FRAME_RATE), "29,97 fps");
        // An m2ts file with AC-3 audio: Video 01 alone.
        DropOnto(g_pSheet->GetWidget(), {Fixture("ts-m2ts.m2ts")});
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        EXPECT_EQ(Text(GetAnalyzerApp()->m_pVideoPage, IDC_WIDTH), "160");
    });
    EXPECT_TRUE(Seam().boxes.empty());
}
