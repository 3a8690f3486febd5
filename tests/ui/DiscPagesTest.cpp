// SPDX-License-Identifier: MIT
// The Disc and Rate pages: the rate graph's scale, bars, lines and buffer
// laid out from the points; the texts of the verdict and the marks; the
// pages in the sheet (for MPEG video only, the rules as the check gives
// them, the target shared by both pages, the graph described to screen
// readers with figures set by hand, sound after another file or a Cancel).
#include "CAnalyzerApp.h"
#include "CDiscPage.h"
#include "CMother.h"
#include "CRatePage.h"
#include "ControlIds.h"
#include "DiscTexts.h"
#include "Globals.h"
#include "PageTestSupport.h"
#include "RateGraph.h"
#include "UiTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tabs = std::vector<std::string>;

// Four half-second groups at 1.0, 1.2, 0.8 and 1.0 Mbit/s of video in a
// 1.28 Mbit/s multiplex; the buffer's lowest fill 40 %, 50 %, 100 % and
// not known.
std::vector<RatePoint> FourGops() {
    return {{0, 500000, 62500, 80000, 262144},
            {500000, 500000, 75000, 80000, 327680},
            {1000000, 500000, 50000, 80000, 655360},
            {1500000, 500000, 62500, 80000, -1}};
}
constexpr int64_t kBufferBits = 655360;

RateGraph LayOut(const std::vector<RatePoint>& points, int64_t nLimit, bool bBuffer = true) {
    RateGraphInput input;
    input.pPoints = &points;
    input.nLimit = nLimit;
    input.nBufferBits = bBuffer ? kBufferBits : 0;
    input.bBufferSimulated = bBuffer;
    return LayOutRateGraph(input, CRect(0, 0, 300, 200), 10, 20, 40);
}

std::vector<std::string> Labels(const std::vector<GraphTick>& ticks) {
    std::vector<std::string> v;
    for (const GraphTick& t : ticks) v.push_back(t.strLabel);
    return v;
}

}  // namespace

TEST(RateGraphTest, ScaleBarsLinesAndTimesFromThePoints) {
    const std::vector<RatePoint> points = FourGops();
    const RateGraph g = LayOut(points, 1150000);
    ASSERT_FALSE(g.bEmpty);
    EXPECT_EQ(g.rcRate, CRect(20, 5, 260, 120));
    EXPECT_EQ(g.rcBuffer, CRect(20, 150, 260, 195));
    // The top is the first round step past the highest of peak, mux and limit.
    EXPECT_EQ(g.nScaleBits, 1500000);
    EXPECT_EQ(Labels(g.rateTicks), (std::vector<std::string>{"0", "0.5", "1", "1.5"}));
    EXPECT_EQ(g.rateTicks.front().nPos, 120);
    EXPECT_EQ(g.rateTicks.back().nPos, 5);
    EXPECT_EQ(Labels(g.timeTicks), (std::vector<std::string>{"0 s", "0.5 s", "1 s", "1.5 s", "2 s"}));
    EXPECT_EQ(g.timeTicks[2].nPos, 140);
    // Longer spans in whole steps of m:ss.
    std::vector<RatePoint> minute = points;
    minute.back().nDurationUs = 58500000;
    EXPECT_EQ(Labels(LayOut(minute, -1).timeTicks),
              (std::vector<std::string>{"0:00", "0:10", "0:20", "0:30", "0:40", "0:50", "1:00"}));

    ASSERT_EQ(g.videoBars.size(), 4u);
    EXPECT_EQ(g.videoBars[0], CRect(20, 44, 80, 120));
    EXPECT_EQ(g.videoBars[1], CRect(80, 28, 140, 120));
    EXPECT_EQ(g.videoBars[3].right, 260);
    EXPECT_EQ(g.nAverage, 1000000);
    EXPECT_EQ(g.nPeak, 1200000);
    EXPECT_EQ(g.nMuxPeak, 1280000);
    // A constant mux rate: one flat step per group, no joins.
    ASSERT_EQ(g.muxSteps.size(), 4u);
    for (const CRect& m : g.muxSteps) EXPECT_EQ(m.Height(), 1);

    ASSERT_EQ(g.lines.size(), 4u);
    EXPECT_EQ(g.lines[0].strLabel, "avg 1");
    EXPECT_EQ(g.lines[0].y, 44);
    EXPECT_EQ(g.lines[1].strLabel, "peak 1.2");
    EXPECT_EQ(g.lines[1].y, 28);
    EXPECT_EQ(g.lines[2].strLabel, "limit 1.15");
    EXPECT_EQ(g.lines[2].y, 32);
    EXPECT_EQ(g.lines[2].nThickness, 2);
    EXPECT_EQ(g.lines[3].strLabel, "mux 1.28");
    EXPECT_EQ(g.lines[3].nThickness, 0);
    // Mux, peak and limit lie 6 and 4 pixels apart: their labels are pushed
    // a row apart, and the average's below them.
    EXPECT_EQ(g.lines[3].nLabelY, 17);
    EXPECT_EQ(g.lines[1].nLabelY, 27);
    EXPECT_EQ(g.lines[2].nLabelY, 37);
    EXPECT_EQ(g.lines[0].nLabelY, 47);

    // The buffer: the fourth group has no fill, the lowest is 40 %.
    EXPECT_EQ(g.nLowestFillPercent, 40);
    ASSERT_EQ(g.bufferBars.size(), 3u);
    EXPECT_EQ(g.bufferBars[0], CRect(20, 177, 80, 195));
    EXPECT_EQ(g.bufferBars[2].top, 150);
    EXPECT_EQ(Labels(g.bufferTicks), (std::vector<std::string>{"0 %", "50 %", "100 %"}));
    EXPECT_EQ(RateGraphDescription(g, 1150000, true),
              "Video rate 1 Mbit/s average, 1.2 peak, limit 1.15; mux rate 1.28 Mbit/s peak; buffer never below 40 %");
}

TEST(RateGraphTest, LabelsCloseToTheTopStayInsideTheGraph) {
    // A constant rate at the limit: three lines on one row, at the top.
    std::vector<RatePoint> points = {{0, 1000000, 143750, 0, -1}, {1000000, 1000000, 143750, 0, -1}};
    const RateGraph g = LayOut(points, 1150000, false);
    ASSERT_EQ(g.lines.size(), 3u);
    std::vector<int> rows;
    for (const GraphLine& l : g.lines) rows.push_back(l.nLabelY);
    std::sort(rows.begin(), rows.end());
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i] - rows[i - 1], 10) << i;
    EXPECT_GE(rows.front(), g.rcRate.top - 10);
    EXPECT_LE(rows.back() + 10, g.rcRate.bottom);
}

TEST(RateGraphTest, WithoutBufferMuxOrPointsTheGraphSaysSo) {
    // A bare stream: no mux line; no buffer graph, a line for its note.
    std::vector<RatePoint> points = FourGops();
    for (RatePoint& p : points) p.nMuxBytes = 0;
    RateGraph g = LayOut(points, -1, false);
    EXPECT_TRUE(g.muxSteps.empty());
    EXPECT_TRUE(g.rcBuffer.IsRectEmpty());
    EXPECT_TRUE(g.bufferBars.empty());
    EXPECT_EQ(g.nLowestFillPercent, -1);
    EXPECT_EQ(g.rcRate.bottom, 180);
    EXPECT_EQ(g.nNoteY, 190);
    EXPECT_EQ(g.lines.size(), 2u);  // no limit
    EXPECT_EQ(RateGraphDescription(g, -1, false), "Video rate 1 Mbit/s average, 1.2 peak; buffer not simulated");

    // Spans without a duration count for nothing.
    const std::vector<RatePoint> none = {{0, 0, 1000, 0, -1}};
    EXPECT_TRUE(LayOut(none, 1150000).bEmpty);
    EXPECT_TRUE(LayOut({}, 1150000).bEmpty);
    EXPECT_EQ(RateGraphDescription(LayOut({}, -1), -1, false), "No video rate over time");
}

TEST(RateGraphTest, RatesAndTimesAreWrittenTheSameInEveryLocale) {
    const struct {
        int64_t nBits;
        const char* psz;
    } rates[] = {{0, "0"},        {1150000, "1.15"}, {1151000, "1.15"}, {1155000, "1.16"},
                 {500000, "0.5"}, {9800000, "9.8"},  {15000000, "15"},  {-2500000, "-2.5"}};
    for (const auto& r : rates) EXPECT_EQ(MbitText(r.nBits), r.psz) << r.nBits;
    EXPECT_EQ(ClockText(0), "0:00");
    EXPECT_EQ(ClockText(65), "1:05");
    EXPECT_EQ(ClockText(3725), "1:02:05");
    // Under a second of groups: the ticks in tenths of a second.
    const std::vector<RatePoint> one = {{0, 400000, 42029, 60876, -1}};
    EXPECT_EQ(Labels(LayOut(one, -1).timeTicks), (std::vector<std::string>{"0 s", "0.1 s", "0.2 s", "0.3 s", "0.4 s"}));
}

TEST(DiscTextsTest, TheVerdictInALineAndMarksThatReadWithoutColour) {
    DiscVerdict v;
    v.strTarget = "Video CD 2.0 (PAL)";
    const auto with = [&](int nPass, int nFail, int nNot) {
        v.rules.assign(size_t(nPass + nFail + nNot), DiscRule{});
        v.nPassed = nPass;
        v.nFailed = nFail;
        v.nNotMeasured = nNot;
        return v;
    };
    EXPECT_EQ(DiscVerdictText(with(5, 2, 0), DiscTarget::VideoCd), "Video CD 2.0 (PAL): 2 rules fail");
    EXPECT_EQ(DiscVerdictText(with(5, 1, 3), DiscTarget::VideoCd), "Video CD 2.0 (PAL): 1 rule fails, 3 not measured");
    EXPECT_EQ(DiscVerdictText(with(9, 0, 0), DiscTarget::Auto), "Best fit, Video CD 2.0 (PAL): all 9 rules pass");
    EXPECT_EQ(DiscVerdictText(with(4, 0, 5), DiscTarget::VideoCd), "Video CD 2.0 (PAL): 4 rules pass, 5 not measured");
    EXPECT_EQ(DiscVerdictText(with(0, 0, 5), DiscTarget::VideoCd), "Video CD 2.0 (PAL): not measured");
    EXPECT_EQ(DiscVerdictText(with(0, 0, 0), DiscTarget::VideoCd), "Video CD 2.0 (PAL): no rules to check");
    EXPECT_EQ(RuleResultMark(RuleResult::Pass), "\u2713 pass");
    EXPECT_EQ(RuleResultMark(RuleResult::Fail), "\u2717 fail");
    EXPECT_EQ(RuleResultMark(RuleResult::NotMeasured), "\u2013 not measured");
    for (size_t i = 0; i < kDiscTargets.size(); ++i) EXPECT_EQ(DiscTargetIndex(kDiscTargets[i]), int(i));
}

namespace {

class DiscPagesTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

CDiscPage* DiscPage() { return GetAnalyzerApp()->m_pDiscPage; }
CRatePage* RatePage() { return GetAnalyzerApp()->m_pRatePage; }

void WaitForPass() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (g_pSheet->FilePass().GetState() == CFilePass::State::Running && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CListCtrl* Rules() { return dynamic_cast<CListCtrl*>(DiscPage()->GetDlgItem(IDC_DISC_RULES)); }

// The rows of the rule list: rule, result, measured, limit.
std::vector<std::vector<std::string>> RuleRows() {
    std::vector<std::vector<std::string>> rows;
    CListCtrl* pList = Rules();
    for (int i = 0; pList && i < pList->GetItemCount(); ++i) {
        std::vector<std::string> row;
        for (int k = 0; k < 4; ++k) row.emplace_back(pList->GetItemText(i, k).GetString());
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::vector<std::string>> VerdictRows(const DiscVerdict& v) {
    std::vector<std::vector<std::string>> rows;
    for (const DiscRule& r : v.rules) rows.push_back({r.strName, RuleResultMark(r.result), r.strMeasured, r.strLimit});
    if (rows.empty()) rows.push_back({"(no rules)", "", "", ""});
    return rows;
}

// The Rate page's painted graph as a screen reader meets it.
QWidget* GraphArea() {
    for (QWidget* w : RatePage()->GetWidget()->findChildren<QWidget*>())
        if (w->accessibleName() == "Video rate over time") return w;
    return nullptr;
}

void PickTarget(DiscTarget target) {
    auto* combo = qobject_cast<QComboBox*>(DiscPage()->GetDlgItem(IDC_DISC_TARGET)->GetWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(DiscTargetIndex(target));
    emit combo->activated(combo->currentIndex());  // as the user's pick
}

}  // namespace

TEST_F(DiscPagesTest, ThePagesFollowStreamsForMpegVideoOnly) {
    const struct {
        const char* pszFixture;
        bool bPages;
    } cases[] = {{"sys-mplex.mpg", true}, {"video-mpeg2enc.m1v", true}, {"ts-mpeg2-mp2.ts", true},
                 {"ps-dvd.mpg", true},    {"audio-mp2-48k.mp2", false}, {"audio-mp3-44k.mp3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFixture);
        ResetProgramState();
        RunProgram(Fixture(c.pszFixture), [&] {
            Tabs tabs = TabCaptions();
            ASSERT_GE(tabs.size(), 3u);
            if (c.bPages) {
                EXPECT_EQ(Tabs(tabs.end() - 3, tabs.end()), Tabs({"Streams", "Disc", "Rate"}));
            } else {
                EXPECT_EQ(tabs.back(), "Streams");
                EXPECT_EQ(std::count(tabs.begin(), tabs.end(), "Disc"), 0);
            }
        });
    }
}

TEST_F(DiscPagesTest, TheDiscPageShowsTheChecksVerdictForTheChosenTarget) {
    g_bRunWholeFilePass = 1;
    RunProgram(Fixture("sys-mplex.mpg"), [] {
        WaitForPass();
        ShowPage(DiscPage());
        // Best fit at first, as the check picks it.
        DiscVerdict v = g_pSheet->CheckOpenFile();
        EXPECT_EQ(Text(DiscPage(), IDC_DISC_VERDICT), DiscVerdictText(v, DiscTarget::Auto));
        EXPECT_EQ(RuleRows(), VerdictRows(v));
        EXPECT_EQ(Text(DiscPage(), IDC_PASS_STATUS), "Checked over the whole file.");
        auto* combo = qobject_cast<QComboBox*>(DiscPage()->GetDlgItem(IDC_DISC_TARGET)->GetWidget());
        ASSERT_NE(combo, nullptr);
        std::vector<std::string> entries;
        for (int i = 0; i < combo->count(); ++i) entries.push_back(combo->itemText(i).toStdString());
        EXPECT_EQ(entries, (std::vector<std::string>{"Best fit", "Video CD 2.0", "Super Video CD", "DVD-Video"}));
        EXPECT_EQ(combo->accessibleName(), "Disc target");
        EXPECT_TRUE(combo->focusPolicy() & Qt::TabFocus);

        // Another target: the sheet's, the line and the rules follow.
        PickTarget(DiscTarget::SuperVideoCd);
        EXPECT_EQ(g_pSheet->m_discTarget, DiscTarget::SuperVideoCd);
        v = CheckDisc(g_pSheet->m_streams, FileKindSystem, DiscTarget::SuperVideoCd);
        EXPECT_EQ(Text(DiscPage(), IDC_DISC_VERDICT), DiscVerdictText(v, DiscTarget::SuperVideoCd));
        EXPECT_EQ(RuleRows(), VerdictRows(v));
        // The first failing rule is current, its figures and text below
        // the list; another row, its own.
        const auto line = [](const DiscRule& rule) {
            return rule.strName + ": " + (rule.strMeasured.empty() ? "not measured" : rule.strMeasured) + "; limit " +
                   rule.strLimit + ". " + rule.strText;
        };
        const auto failing = std::find_if(v.rules.begin(), v.rules.end(),
                                          [](const DiscRule& rule) { return rule.result == RuleResult::Fail; });
        if (failing != v.rules.end()) {
            EXPECT_EQ(Rules()->GetSelectionMark(), int(failing - v.rules.begin()));
            EXPECT_EQ(Text(DiscPage(), IDC_DISC_RULE_TEXT), line(*failing));
        }
        ASSERT_GE(v.rules.size(), 2u);
        Rules()->SetSelectionMark(1);
        EXPECT_EQ(Text(DiscPage(), IDC_DISC_RULE_TEXT), line(v.rules[1]));
    });
    // Kept for the next file, as the user chose it.
    EXPECT_EQ(g_pSheet ? g_pSheet->m_discTarget : DiscTarget::SuperVideoCd, DiscTarget::SuperVideoCd);
}

TEST_F(DiscPagesTest, BeforeThePassEndsThePagesSaySoAndACancelLeavesThemSound) {
    g_bRunWholeFilePass = 0;  // no pass: as before it ends
    RunProgram(Fixture("sys-mplex.mpg"), [] {
        ShowPage(DiscPage());
        EXPECT_EQ(Text(DiscPage(), IDC_PASS_STATUS),
                  "The whole file is not read: rules that need it are not measured.");
        EXPECT_EQ(RuleRows(), VerdictRows(g_pSheet->CheckOpenFile()));
        // The rules that need the whole file wait for it.
        const auto rows = RuleRows();
        EXPECT_TRUE(
            std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row[1] == "\u2013 not measured"; }));
        EXPECT_NE(Text(DiscPage(), IDC_DISC_VERDICT).find("not measured"), std::string::npos);
        ShowPage(RatePage());
        Grab(RatePage());
        EXPECT_EQ(Text(RatePage(), IDC_RATE_STATUS), "The rate over time comes with reading the whole file.");
        ASSERT_NE(GraphArea(), nullptr);
        EXPECT_EQ(GraphArea()->accessibleDescription().toStdString(),
                  "The rate over time comes with the whole-file pass");

        g_pSheet->StartFilePass();
        g_pSheet->CancelFilePass();
        EXPECT_EQ(Text(RatePage(), IDC_RATE_STATUS), "Cancelled: the rate over time needs the whole file.");
        ShowPage(DiscPage());
        EXPECT_EQ(Text(DiscPage(), IDC_PASS_STATUS), "Cancelled: rules that need the whole file are not measured.");
        EXPECT_FALSE(g_pSheet->m_streams.disc.bCounted);
    });
}

TEST_F(DiscPagesTest, TheRatePageDrawsAndDescribesTheFiguresOfThePass) {
    g_bRunWholeFilePass = 1;
    RunProgram(Fixture("sys-mplex.mpg"), [] {
        WaitForPass();
        // The figures by hand, as the pass would leave them.
        DiscFigures& disc = g_pSheet->m_streams.disc;
        disc.bCounted = true;
        disc.gops = FourGops();
        disc.vbv.bSimulated = true;
        disc.vbv.nBufferBits = kBufferBits;
        ShowPage(RatePage());
        RatePage()->ShowFilePass();
        const QImage image = Grab(RatePage());
        EXPECT_EQ(Text(RatePage(), IDC_RATE_STATUS).rfind("Mbit/s per GOP: video (bars), mux (line); ", 0), 0u);
        const int64_t nLimit = g_pSheet->CheckOpenFile().nVideoRateLimit;
        std::string strWant = "Video rate 1 Mbit/s average, 1.2 peak";
        if (nLimit > 0) {
            strWant += ", limit ";
            strWant += MbitText(nLimit);
        }
        strWant += "; mux rate 1.28 Mbit/s peak; buffer never below 40 %";
        ASSERT_NE(GraphArea(), nullptr);
        EXPECT_EQ(GraphArea()->accessibleDescription().toStdString(), strWant);

        // The bars in the palette's selection colour, where the layout puts them.
        const CRect rcArea = RatePage()->GraphArea();
        EXPECT_GT(rcArea.Height(), 150);
        const QColor highlight = RatePage()->GetWidget()->palette().color(QPalette::Active, QPalette::Highlight);
        int nBarPixels = 0;
        for (int y = int(rcArea.top); y < rcArea.bottom; ++y)
            for (int x = int(rcArea.left); x < rcArea.right; ++x) nBarPixels += image.pixelColor(x, y) == highlight;
        EXPECT_GT(nBarPixels, 1000);
    });
}

TEST_F(DiscPagesTest, AnotherFileReplacesThePagesAndTheTabOrderReachesTheDropDown) {
    g_bRunWholeFilePass = 0;
    RunProgram(Fixture("sys-mplex.mpg"), [] {
        ShowPage(DiscPage());
        // Tab from the tab row: the drop-down list, then the rules.
        QWidget* w = g_pSheet->GetTabWidget()->tabBar()->nextInFocusChain();
        while (w && !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        EXPECT_EQ(w, DiscPage()->GetDlgItem(IDC_DISC_TARGET)->GetWidget());

        g_pSheet->IdentifyFile(Fixture("audio-mp2-48k.mp2").c_str());
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
        EXPECT_EQ(DiscPage()->GetWidget(), nullptr);
        g_pSheet->IdentifyFile(Fixture("video-mpeg2enc.m1v").c_str());
        EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
        ShowPage(DiscPage());
        EXPECT_EQ(RuleRows(), VerdictRows(g_pSheet->CheckOpenFile()));
    });
}
