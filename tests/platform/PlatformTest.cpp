// SPDX-License-Identifier: MIT
// The small pieces of the window layer: fonts and dialog units, strings,
// the file-dialog filter, dropped names, file URLs and message maps.
#include "Platform.h"
#include "BitmapOnPalette.h"
#include "DialogUnits.h"
#include "FontConfigAhead.h"
#include "QtModalSeam.h"
#include "TestSeam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QUrl>

#include <cmath>

TEST(DialogUnitsTest, PageFontResolvesToDejaVuWithTheClassicBaseUnits) {
    QFont font = CFont::DialogFont("MS Sans Serif", 8);
    // Without the font Qt substitutes silently and every layout shifts.
    EXPECT_EQ(QFontInfo(font).family().toStdString(), "DejaVu Sans Condensed");
    DialogUnits units(font);
    EXPECT_EQ(units.BaseX(), 6);
    EXPECT_EQ(units.BaseY(), 13);
    EXPECT_EQ(units.X(210), 315);
    EXPECT_EQ(units.Y(154), 250);
}

TEST(DialogUnitsTest, EachFontHasItsOwnUnitsWhateverWasMeasuredBefore) {
    // The last measure is kept for the font that follows it: a larger font
    // between two measures of the page font must neither take its units nor
    // leave its own behind.
    const QFont page = CFont::DialogFont("MS Sans Serif", 8);
    const QFont large = CFont::DialogFont("MS Sans Serif", 16);
    const DialogUnits first(page);
    const DialogUnits big(large);
    const DialogUnits again(page);
    EXPECT_GT(big.BaseX(), first.BaseX());
    EXPECT_GT(big.BaseY(), first.BaseY());
    EXPECT_EQ(again.BaseX(), first.BaseX());
    EXPECT_EQ(again.BaseY(), first.BaseY());
    // The same face and size in bold: its letters are wider.
    QFont bold = page;
    bold.setBold(true);
    EXPECT_EQ(DialogUnits(bold).BaseX(), 7);
}

TEST(BitmapOnPaletteTest, ChannelsInLinearLightFollowTheSrgbFormula) {
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        EXPECT_DOUBLE_EQ(LinearChannel(i), v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4)) << i;
    }
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::gray, Qt::gray), 1.0);
}

TEST(FontListAheadTest, EndsWhetherOrNotTheApplicationWasMade) {
    // A start-up that ends before the application exists: the thread is
    // let go, not waited for forever.
    { FontListAhead ahead; }
    FontListAhead ahead;
    ahead.ApplicationMade();
    ahead.Join();
    ahead.Join();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed")));
}

TEST(DialogUnitsTest, RectanglesMapTheirCorners) {
    DialogUnits units(6, 13);
    EXPECT_EQ(units.Map(7, 7, 38, 15), QRect(11, 11, 57, 25));
    // The "128" label at x 1, width 13: its right edge maps from 14 units
    // (21 px), so it is 19 px wide where 13 units alone would give 20, and
    // it meets the etched line that starts at 14 units exactly.
    EXPECT_EQ(units.Map(1, 5, 13, 8), QRect(2, 8, 19, 13));
    EXPECT_EQ(units.X(13), 20);
    EXPECT_EQ(units.Map(14, 8, 5, 1).left(), units.Map(1, 5, 13, 8).right() + 1);
}

TEST(CStringTest, FormatAppendAndLatin1) {
    CString s;
    s.Format("%3.0f kByte/s", 4.1);
    EXPECT_EQ(s.str(), "  4 kByte/s");
    s.Format("%.3f Mbit/s", 1.4112);
    EXPECT_EQ(s.str(), "1.411 Mbit/s");
    CString t = "44.1";
    t += " kHz";
    EXPECT_EQ(t, "44.1 kHz");
    // Bytes from a file are Latin-1 characters, and go back unchanged.
    CString u = CString::FromLatin1(std::string("\xE9t\xE9\xFF", 4));
    EXPECT_EQ(u.ToQString(), QString::fromUtf8("été\u00FF"));
    EXPECT_EQ(u.ToLatin1(), std::string("\xE9t\xE9\xFF", 4));
}

TEST(CFileDialogTest, FilterBecomesTheDesktopsForm) {
    QStringList filters = CFileDialog::NameFilters("MPEG files|*.mp*;*.dat;*.vbs|All files|*.*||");
    EXPECT_EQ(filters, QStringList({"MPEG files (*.mp* *.dat *.vbs)", "All files (*)"}));
}

TEST(CFileDialogTest, CancelGivesNoPath) {
    Seam().Reset();
    Seam().fileAnswers = {std::nullopt};
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "All files|*.*||");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.GetPathName().IsEmpty());
    ASSERT_EQ(Seam().fileRequests.size(), 1u);
    EXPECT_EQ(Seam().fileRequests[0].dwFlags, OFN_FILEMUSTEXIST);
    EXPECT_EQ(Seam().fileRequests[0].pOwner, nullptr);
}

TEST(DropFilesTest, NamesAreCopiedWholeOrNotAtAll) {
    std::string longName(300, 'x');
    DropFiles drop{{"/tmp/a.mpg", longName, "/tmp/c.mpg"}};
    char buf[260];
    EXPECT_EQ(DragQueryFile(&drop, kDragQueryCount, nullptr, 0), 3u);
    EXPECT_EQ(DragQueryFile(&drop, 0, buf, sizeof buf), 10u);
    EXPECT_STREQ(buf, "/tmp/a.mpg");
    EXPECT_EQ(DragQueryFile(&drop, 1, nullptr, 0), 300u);
    // Too long for the buffer: refused, never cut, and the buffer keeps
    // what it held.
    EXPECT_EQ(DragQueryFile(&drop, 1, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "/tmp/a.mpg");
    EXPECT_EQ(DragQueryFile(&drop, 3, buf, sizeof buf), 0u);
    // Exactly 259 bytes fit with the terminating zero.
    DropFiles edge{{std::string(259, 'y')}};
    EXPECT_EQ(DragQueryFile(&edge, 0, buf, sizeof buf), 259u);
}

TEST(ShellExecuteTest, FileUrlKeepsEveryByteOfTheName) {
    const std::string names[] = {
        "/tmp/My Clip.mpg", "/tmp/it's \"q\".mpg", "/tmp/a;rm -rf x.mpg",        "/tmp/$(touch x).mpg",
        "/tmp/-x.mpg",      "/tmp/50%#1?.mpg",     "/tmp/\xC3\xA9t\xC3\xA9.mpg",
    };
    for (const std::string& name : names) {
        QUrl url = FileUrlFromPath(name);
        EXPECT_TRUE(url.isValid()) << name;
        EXPECT_TRUE(url.isLocalFile()) << name;
        EXPECT_EQ(QFile::encodeName(url.toLocalFile()).toStdString(), name);
        // Nothing a shell or an argument parser could act on survives encoding.
        EXPECT_FALSE(url.toEncoded().contains(' ')) << name;
        EXPECT_TRUE(url.toEncoded().startsWith("file:///")) << name;
    }
    // A byte that is not UTF-8 stays that byte.
    EXPECT_TRUE(FileUrlFromPath("/tmp/\xE9.mpg").toEncoded().contains("%E9"));
}

TEST(ShellExecuteTest, OpensTheAbsoluteNameOnlyForOpen) {
    Seam().Reset();
    EXPECT_GT(ShellExecute(nullptr, "open", "/tmp/x y.mpg", nullptr, "", SW_SHOW), 32);
    EXPECT_GT(ShellExecute(nullptr, "open", "-rel.mpg", nullptr, "", SW_SHOW), 32);
    EXPECT_GT(ShellExecute(nullptr, "open", "in dir.mpg", nullptr, "/srv/media", SW_SHOW), 32);
    EXPECT_LE(ShellExecute(nullptr, "print", "/tmp/x.mpg", nullptr, "", SW_SHOW), 32);
    EXPECT_LE(ShellExecute(nullptr, "open", "", nullptr, "", SW_SHOW), 32);
    ASSERT_EQ(Seam().opened.size(), 3u);
    EXPECT_EQ(Seam().opened[0], "/tmp/x y.mpg");
    EXPECT_EQ(Seam().opened[1], QFile::encodeName(QDir::currentPath()).toStdString() + "/-rel.mpg");
    EXPECT_EQ(Seam().opened[2], "/srv/media/in dir.mpg");
}

namespace {
// A base and a derived target: the derived table wins, the base's answers
// what the derived one lacks.
class BaseTarget : public CCmdTarget {
public:
    static const MessageMap& GetThisMessageMap() {
        static const MessageMap map(&CCmdTarget::GetThisMessageMap(), {
                                                                          MapCommand(1, &BaseTarget::OnOne),
                                                                          MapCommand(2, &BaseTarget::OnTwo),
                                                                      });
        return map;
    }
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }
    void OnOne() { log += "base1 "; }
    void OnTwo() { log += "base2 "; }
    std::string log;
};

class DerivedTarget : public BaseTarget {
public:
    static const MessageMap& GetThisMessageMap() {
        static const MessageMap map(&BaseTarget::GetThisMessageMap(), {
                                                                          MapCommand(1, &DerivedTarget::OnOneAgain),
                                                                      });
        return map;
    }
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }
    void OnOneAgain() { log += "derived1 "; }
};
}  // namespace

TEST(MessageMapTest, DerivedEntriesComeFirstAndTheBaseAnswersTheRest) {
    DerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(1));
    EXPECT_TRUE(t.OnCmdMsg(2));
    EXPECT_FALSE(t.OnCmdMsg(3));
    EXPECT_FALSE(t.OnCmdMsg(1, 7));  // another notification code
    EXPECT_EQ(t.log, "derived1 base2 ");
}
