// SPDX-License-Identifier: MIT
// The desktop pages and orvane-info's text report take their texts from one
// module; this holds them to it: for every fixture, each line of the report
// says what the page shows, control by control.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMuxPage.h"
#include "CStreamsPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "InfoReport.h"
#include "PageTestSupport.h"
#include "TestFiles.h"
#include "TestSeam.h"
#include "TextReport.h"
#include "UiTestSupport.h"

#include "DecimalCommaLocale.h"
#include "ExpectedTable.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Section ("System", "Video 01", "Audio 01") -> label -> value; a label that
// repeats ("Message:") keeps its values in order, joined by newlines.
using Report = std::map<std::string, std::map<std::string, std::string>>;

Report ParseTextReport(const std::string& strText) {
    constexpr size_t kValueColumn = 4 + 26;
    Report report;
    std::stringstream ss(strText);
    std::string strLine, strSection;
    std::getline(ss, strLine);  // FILE: kind
    while (std::getline(ss, strLine)) {
        if (strLine.rfind("    ", 0) == 0) {
            // A line without a value column ("(none found)") is a label alone.
            std::string strLabel = strLine.substr(4, 26);
            strLabel.erase(strLabel.find_last_not_of(' ') + 1);
            std::string& strValue = report[strSection][strLabel];
            if (!strValue.empty()) strValue += '\n';
            if (strLine.size() > kValueColumn) strValue += strLine.substr(kValueColumn);
        } else {
            strSection = strLine.substr(2);
        }
    }
    return report;
}

// The texts of the lit controls among vIDs, in that order, as the report
// lists flags.
std::string LitTexts(CWnd* pPage, const std::vector<int>& vIDs) {
    std::string str;
    for (int nID : vIDs) {
        if (!Lit(pPage, nID)) continue;
        if (!str.empty()) str += ", ";
        str += Text(pPage, nID);
    }
    return str.empty() ? "(none)" : str;
}

void CheckSystemPage(const std::map<std::string, std::string>& r) {
    SCOPED_TRACE("System");
    CMuxPage* page = GetAnalyzerApp()->m_pMuxPage;
    ShowPage(page);
    EXPECT_EQ(Text(page, IDC_RATE_BOUND), r.at("Bitrate:"));
    // Without a system header the report has no such lines and the page no values.
    auto value = [&](const char* pszLabel) { return r.count(pszLabel) ? r.at(pszLabel) : std::string(); };
    EXPECT_EQ(Text(page, IDC_STREAM_COUNT), value("# stream id's in header:"));
    EXPECT_EQ(Text(page, IDC_AUDIO_BOUND), value("Audio_bound:"));
    EXPECT_EQ(Text(page, IDC_VIDEO_BOUND), value("Video_bound:"));
    EXPECT_EQ(LitTexts(page, {IDC_FIXED, IDC_SYSTEM_CSPS, IDC_AUDIO_LOCK, IDC_VIDEO_LOCK}), r.at("Flags:"));
    std::string strBoxes;
    for (const auto& box : Seam().boxes) strBoxes += (strBoxes.empty() ? "" : "\n") + box.strText;
    EXPECT_EQ(strBoxes, r.count("Message:") ? r.at("Message:") : "");
}

void CheckVideoPage(const std::map<std::string, std::string>& r) {
    SCOPED_TRACE("Video 01");
    CVideoPage* page = GetAnalyzerApp()->m_pVideoPage;
    ShowPage(page);
    EXPECT_EQ(Text(page, IDC_WIDTH), r.at("Width:"));
    EXPECT_EQ(Text(page, IDC_HEIGHT), r.at("Height:"));
    EXPECT_EQ(Text(page, IDC_FRAME_RATE), r.at("Frame rate:"));
    EXPECT_EQ(Text(page, IDC_VIDEO_BITRATE), r.at("Video bitrate:"));
    EXPECT_EQ(Text(page, IDC_VBV), r.at("VBV buffer size:"));
    EXPECT_EQ(LitTexts(page, {IDC_LOAD_MATRIX, IDC_VIDEO_CSPS}), r.at("Flags:"));
    // Appended, not "\"" + std::string: GCC 12 warns falsely (-Wrestrict) of
    // the operator+ that inserts at the front.
    std::string strUserData = "(none)";
    if (Lit(page, IDC_USER_DATA)) strUserData.assign(1, '"').append(Text(page, IDC_USER_DATA)).append(1, '"');
    EXPECT_EQ(strUserData, r.at("User data:"));
}

void CheckAudioPage(const std::map<std::string, std::string>& r) {
    SCOPED_TRACE("Audio 01");
    CAudioPage* page = GetAnalyzerApp()->m_pAudioPage;
    const size_t nBoxes = Seam().boxes.size();
    ShowPage(page);
    if (!r.count("Coding std:")) {
        // An invalid header: the page says what the report says, in a box.
        ASSERT_EQ(Seam().boxes.size(), nBoxes + 1);
        EXPECT_EQ(Seam().boxes.back().strText, r.at("Message:"));
        EXPECT_EQ(LitTexts(page, {IDC_STD_1, IDC_STD_2, IDC_STD_25, IDC_LAYER_I, IDC_LAYER_II, IDC_LAYER_III}),
                  "(none)");
        return;
    }
    EXPECT_EQ(LitTexts(page, {IDC_STD_1, IDC_STD_2, IDC_STD_25}), r.at("Coding std:"));
    EXPECT_EQ(LitTexts(page, {IDC_LAYER_I, IDC_LAYER_II, IDC_LAYER_III}), r.at("MPEG layer:"));
    EXPECT_EQ(Text(page, IDC_AUDIO_BITRATE), r.at("Audio bitrate:"));
    EXPECT_EQ(Text(page, IDC_SAMPLE_FREQ), r.at("Sample freq.:"));
    // The page's "Joint stereo:" label with its lit band count reads as the
    // report's "Joint stereo: 8 bands".
    std::string strMode = LitTexts(page, {IDC_STEREO, IDC_JOINT, IDC_DUAL, IDC_MONO});
    if (Lit(page, IDC_JOINT))
        strMode.append(1, ' ')
            .append(LitTexts(page, {IDC_BANDS_4, IDC_BANDS_8, IDC_BANDS_12, IDC_BANDS_16}))
            .append(1, ' ')
            .append(Text(page, IDC_BANDS));
    EXPECT_EQ(strMode, r.at("Mode:"));
    EXPECT_EQ(LitTexts(page, {IDC_COPYRIGHT, IDC_ORIGINAL, IDC_PADDING, IDC_PROTECTION}), r.at("Flags:"));
}

std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The report without its first line, which names the file as it was given.
std::string WithoutNameLine(const std::string& str) { return str.substr(std::min(str.find('\n'), str.size())); }

// Each row of the list: the report's Streams line, its id and kind as the
// label and its values; the figures lines behind them (unlabelled, in
// stream order) in the last column. The file's own line is not a row.
void CheckStreamsPage(std::map<std::string, std::string> r) {
    r.erase("File:");
    SCOPED_TRACE("Streams");
    CStreamsPage* page = GetAnalyzerApp()->m_pStreamsPage;
    ShowPage(page);
    auto* pList = dynamic_cast<CListCtrl*>(page->GetDlgItem(IDC_STREAM_LIST));
    ASSERT_NE(pList, nullptr);
    std::map<std::string, std::string> rows;
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        const std::string strId(pList->GetItemText(i, 0).GetString());
        const std::string strKind(pList->GetItemText(i, 1).GetString());
        rows[strKind.empty() ? strId : strId + " " + strKind + ":"] = pList->GetItemText(i, 2).GetString();
        const std::string strFigures(pList->GetItemText(i, 3).GetString());
        if (!strFigures.empty()) rows[""] += (rows[""].empty() ? "" : "\n") + strFigures;
    }
    if (rows[""].empty()) rows.erase("");
    EXPECT_EQ(rows, r);
}

class PagesMatchReportTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

}  // namespace

// Each page of the file against its section of the text report; false when
// the file is not reported (not MPEG: no page, no report).
bool CheckPagesAgainstReport(const std::string& strPath) {
    const FileReport fileReport = ReportFile(strPath);
    if (!fileReport.bReported) return false;
    const Report report = ParseTextReport(FormatTextReport(fileReport.json));
    ResetProgramState();
    RunProgram(strPath, [&] {
        std::vector<std::string> vSections;
        // The Disc and Rate pages have no section in the report: the disc
        // rules are orvane-info's on request, the rate over time the
        // window's alone.
        for (const std::string& strTab : TabCaptions())
            if (strTab != "Program" && strTab != "Disc" && strTab != "Rate") vSections.push_back(strTab);
        std::vector<std::string> vReported;
        for (const char* psz : {"System", "Video 01", "Audio 01"})
            if (report.count(psz)) vReported.emplace_back(psz);
        // The Streams page follows the others; a file with no page and no
        // stream found is reported in a box and closed.
        const bool bStreamsFound = report.count("Streams") && !report.at("Streams").count("(none found)");
        if (!vReported.empty() || bStreamsFound) vReported.emplace_back("Streams");
        ASSERT_EQ(vSections, vReported);
        if (report.count("System")) CheckSystemPage(report.at("System"));
        if (report.count("Video 01")) CheckVideoPage(report.at("Video 01"));
        if (report.count("Audio 01")) CheckAudioPage(report.at("Audio 01"));
        if (!vSections.empty()) CheckStreamsPage(report.at("Streams"));
    });
    return true;
}

TEST_F(PagesMatchReportTest, EveryFixturesPagesShowTheReportsTexts) {
    const std::vector<ExpectedRow> rows = ReadExpectedTable(Fixture("expected.tsv"));
    ASSERT_GE(rows.size(), 10u);
    int nReported = 0;
    for (const ExpectedRow& row : rows) {
        SCOPED_TRACE(row.at("file"));
        if (CheckPagesAgainstReport(Fixture(row.at("file")))) ++nReported;
    }
    EXPECT_GE(nReported, 10);
}

// Under a locale with a decimal comma the pages, the bar's description and
// the report that Ctrl+C copies read exactly as orvane-info's golden
// reports: every number with a dot, the frame rate's fixed "29,97 fps".
TEST_F(PagesMatchReportTest, UnderADecimalCommaLocaleTheTextsAreThoseOfTheGoldenReports) {
    DecimalCommaLocale locale;
    SKIP_WITHOUT_DECIMAL_COMMA(locale);
    int nCompared = 0;
    for (const ExpectedRow& row : ReadExpectedTable(Fixture("expected.tsv"))) {
        const std::string strGolden = ReadFile(Fixture("golden/" + row.at("file") + ".txt"));
        const FileReport fileReport = ReportFile(Fixture(row.at("file")));
        if (!fileReport.bReported || strGolden.empty()) continue;
        SCOPED_TRACE(row.at("file"));
        ++nCompared;
        EXPECT_EQ(WithoutNameLine(FormatTextReport(fileReport.json)), WithoutNameLine(strGolden));
        const Report report = ParseTextReport(strGolden);
        ResetProgramState();
        RunProgram(Fixture(row.at("file")), [&] {
            if (report.count("System")) CheckSystemPage(report.at("System"));
            if (report.count("Video 01")) CheckVideoPage(report.at("Video 01"));
            if (report.count("Audio 01")) CheckAudioPage(report.at("Audio 01"));
            if (report.count("System")) {
                CMuxPage* page = GetAnalyzerApp()->m_pMuxPage;
                ShowPage(page);
                QWidget* pBar = page->GetWidget()->findChild<QWidget*>();
                for (QWidget* w : page->GetWidget()->findChildren<QWidget*>())
                    if (w->accessibleName() == QLatin1String("Bitrate bar")) pBar = w;
                const std::string strRate = report.at("System").at("Bitrate:");
                const auto& rateBound = fileReport.json["system"]["rateBound"];
                if (rateBound.is_number() && rateBound.get<double>() <= 1.5e6) {
                    EXPECT_EQ(pBar->accessibleDescription().toStdString(), strRate + " of 1.5");
                }
            }
        });
    }
    EXPECT_GE(nCompared, 10);
}

// Values the fixtures do not reach, each in a small file: a page that showed
// a wrong one would differ from the report here.
TEST_F(PagesMatchReportTest, PagesShowTheReportsTextsForRareValues) {
    const std::string kVideo("\x00\x00\x01\xB3\x16\x01\x20\xC3\x02\xD0\x20\xA4", 12);
    const std::string kEnd("\x00\x00\x01\xB8", 4);
    // MPEG-1 pack and system header with audio lock set and video lock
    // clear (byte 22 0xA1), then an audio and a video packet.
    const std::string kSystem("\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80\x1B\x91"
                              "\x00\x00\x01\xBB\x00\x0C\x80\x1B\x91\x05\xA1\xFF",
                              24);
    const std::string kAudioPacket("\x00\x00\x01\xC0\x00\x10\x0F\xFF\xFD\x90\x04", 11);
    const std::string kVideoPacket("\x00\x00\x01\xE0\x00\x20\x0F", 7);
    struct Case {
        const char* pszName;
        std::string strBytes;
    };
    const Case cases[] = {
        {"audio lock without video lock.mpg", kSystem + kAudioPacket + kVideoPacket + kVideo + kEnd},
        {"user data.m1v", kVideo + std::string("\x00\x00\x01\xB2", 4) + "made by hand" + kEnd},
        {"no user data.m1v", kVideo + kEnd},
        {"frame-rate code 9.m1v", std::string("\x00\x00\x01\xB3\x16\x01\x20\xC9\x02\xD0\x20\xA4", 12) + kEnd},
        {"frame-rate code 0.m1v", std::string("\x00\x00\x01\xB3\x16\x01\x20\xC0\x02\xD0\x20\xA4", 12) + kEnd},
        {"bitrate index 15.mp3", std::string("\xFF\xFB\xF0\x44", 4)},
        {"reserved sample rate.mp3", std::string("\xFF\xFB\x9C\x44", 4)},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = folder.Path() + "/" + c.pszName;
        std::ofstream(strPath, std::ios::binary) << c.strBytes;
        EXPECT_TRUE(CheckPagesAgainstReport(strPath));
    }
}
