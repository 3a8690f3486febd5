// SPDX-License-Identifier: MIT
// The real files of tests/fixtures through the whole program: each page that
// the program shows for a fixture shows what ffprobe, mediainfo and a hand
// reading of the bytes give (tests/fixtures/expected.tsv; see
// tests/fixtures/README.md for which reader gave which column).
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

#include "ExpectedTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Row = ExpectedRow;
using Tabs = std::vector<std::string>;

std::vector<Row> ReadExpected() { return ReadExpectedTable(Fixture("expected.tsv")); }

bool HasFlag(const Row& r, const std::string& strFlag) {
    std::stringstream ss(r.at("system_flags"));
    std::string str;
    while (ss >> str)
        if (str == strFlag) return true;
    return false;
}

template <class... Args>
std::string Formatted(const char* pszFormat, Args... args) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, args...);
    return sz;
}

const std::map<std::string, std::string>& kFrameRates = FrameRateTexts();

void CheckAudioPage(const Row& r) {
    SCOPED_TRACE("Audio 01");
    CAudioPage* page = GetAnalyzerApp()->m_pAudioPage;
    ShowPage(page);
    const std::map<std::string, int> kStd = {{"1", IDC_STD_1}, {"2", IDC_STD_2}, {"2.5", IDC_STD_25}};
    const std::map<std::string, int> kMode = {
        {"stereo", IDC_STEREO}, {"joint stereo", IDC_JOINT}, {"dual channel", IDC_DUAL}, {"mono", IDC_MONO}};
    std::set<int> lit = {kStd.at(r.at("mpeg_version")), IDC_LAYER_I - 1 + std::stoi(r.at("layer")),
                         kMode.at(r.at("channel_mode"))};
    if (r.at("channel_mode") == "joint stereo") {
        lit.insert(IDC_BANDS);
        lit.insert(IDC_BANDS_4 + ((static_cast<unsigned char>(HexBytes(r.at("audio_header"))[3]) >> 4) & 3));
    }
    if (r.at("crc") == "no") lit.insert(IDC_PROTECTION);  // the protection bit is set when no CRC follows
    if (r.at("copyright") == "yes") lit.insert(IDC_COPYRIGHT);
    if (r.at("original") == "yes") lit.insert(IDC_ORIGINAL);
    // Padding is not in the table: it varies from frame to frame.
    const std::vector<int> kIndicators = {IDC_COPYRIGHT, IDC_ORIGINAL, IDC_PROTECTION, IDC_LAYER_I,  IDC_LAYER_II,
                                          IDC_LAYER_III, IDC_MONO,     IDC_STEREO,     IDC_DUAL,     IDC_JOINT,
                                          IDC_BANDS_4,   IDC_BANDS_8,  IDC_BANDS_12,   IDC_BANDS_16, IDC_BANDS,
                                          IDC_STD_1,     IDC_STD_2,    IDC_STD_25};
    EXPECT_EQ(LitAmong(page, kIndicators), lit);
    EXPECT_EQ(Text(page, IDC_AUDIO_BITRATE), r.at("bitrate_kbps") + " kbit/s");
    EXPECT_EQ(Text(page, IDC_SAMPLE_FREQ), Formatted("%g kHz", std::stod(r.at("sample_rate_hz")) / 1000.0));
}

void CheckVideoPage(const Row& r) {
    SCOPED_TRACE("Video 01");
    CVideoPage* page = GetAnalyzerApp()->m_pVideoPage;
    ShowPage(page);
    EXPECT_EQ(Text(page, IDC_WIDTH), r.at("width"));
    EXPECT_EQ(Text(page, IDC_HEIGHT), r.at("height"));
    EXPECT_EQ(Text(page, IDC_FRAME_RATE), kFrameRates.at(r.at("frame_rate")));
    EXPECT_EQ(Text(page, IDC_VIDEO_BITRATE), Formatted("%.3f Mbit/s", std::stod(r.at("video_bitrate_bps")) / 1e6));
    EXPECT_EQ(Text(page, IDC_VBV), r.at("vbv_kbyte") + " kByte");
    EXPECT_EQ(Lit(page, IDC_VIDEO_CSPS), r.at("constrained") == "yes");
    // No fixture has user data right behind its sequence header.
    EXPECT_FALSE(Lit(page, IDC_USER_DATA_LABEL));
    EXPECT_EQ(Text(page, IDC_USER_DATA), "");
}

void CheckSystemPage(const Row& r) {
    SCOPED_TRACE("System");
    CMuxPage* page = GetAnalyzerApp()->m_pMuxPage;
    ShowPage(page);
    // The system header where it lies: behind the 12-byte MPEG-1 or the
    // 14-byte MPEG-2 pack header.
    // A file without one: no values, not zeros.
    const bool bHeader = !r.at("rate_bound_bps").empty();
    EXPECT_EQ(Text(page, IDC_RATE_BOUND),
              bHeader ? Formatted("%.3f Mbit/s", std::stod(r.at("rate_bound_bps")) / 1e6) : "no header");
    EXPECT_EQ(Text(page, IDC_STREAM_COUNT), r.at("stream_count"));
    EXPECT_EQ(Text(page, IDC_AUDIO_BOUND), r.at("audio_bound"));
    EXPECT_EQ(Text(page, IDC_VIDEO_BOUND), r.at("video_bound"));
    EXPECT_EQ(Lit(page, IDC_FIXED), HasFlag(r, "fixed"));
    EXPECT_EQ(Lit(page, IDC_SYSTEM_CSPS), HasFlag(r, "csps"));
    EXPECT_EQ(Lit(page, IDC_AUDIO_LOCK), HasFlag(r, "audio_lock"));
    EXPECT_EQ(Lit(page, IDC_VIDEO_LOCK), HasFlag(r, "video_lock"));
}

// A transport stream whose map lists MPEG video or audio that gets no page.
bool ListedButAbsent(const Row& r) {
    if (r.at("kind") != "transport") return false;
    const std::string& str = r.at("ts_streams");
    const bool bVideo = str.find(":0x01") != std::string::npos || str.find(":0x02") != std::string::npos;
    const bool bAudio = str.find(":0x03") != std::string::npos || str.find(":0x04") != std::string::npos;
    return (bVideo && r.at("ts_video_pid").empty()) || (bAudio && r.at("ts_audio_pid").empty());
}

class PageFixturesTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

}  // namespace

TEST_F(PageFixturesTest, EveryFixtureShowsWhatTheReadersSay) {
    const std::vector<Row> rows = ReadExpected();
    ASSERT_GE(rows.size(), 10u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at("file"));
        ResetProgramState();
        const std::string strKind = r.at("kind");
        RunProgram(Fixture(r.at("file")), [&] {
            if (strKind == "notmpeg") {
                EXPECT_EQ(TabCaptions(), Tabs({"Program"}));
            } else if (strKind == "audio") {
                EXPECT_EQ(TabCaptions(), Tabs({"Program", "Audio 01", "Streams"}));
                CheckAudioPage(r);
            } else if (strKind == "video") {
                EXPECT_EQ(TabCaptions(), Tabs({"Program", "Video 01", "Streams", "Disc", "Rate"}));
                CheckVideoPage(r);
            } else if (strKind == "transport") {
                // Video 01 and then Audio 01 for the streams it holds, the
                // first of them active (Streams when it holds neither); no
                // System page.
                Tabs tabs = {"Program"};
                if (!r.at("ts_video_pid").empty()) tabs.push_back("Video 01");
                if (!r.at("ts_audio_pid").empty()) tabs.push_back("Audio 01");
                tabs.push_back("Streams");
                if (!r.at("ts_video_pid").empty()) tabs.insert(tabs.end(), {"Disc", "Rate"});
                EXPECT_EQ(TabCaptions(), tabs);
                EXPECT_EQ(ActiveTabCaption(), tabs[1]);
                if (!r.at("ts_video_pid").empty()) CheckVideoPage(r);
                if (!r.at("ts_audio_pid").empty()) CheckAudioPage(r);
            } else {
                // MPEG-1 system streams, MPEG-2 program streams and Video CD
                // track files alike.
                CheckSystemPage(r);
                EXPECT_EQ(TabCaptions(),
                          Tabs({"Program", "System", "Video 01", "Audio 01", "Streams", "Disc", "Rate"}));
                CheckVideoPage(r);
                CheckAudioPage(r);
            }
        });
        if (strKind == "notmpeg") {
            ASSERT_EQ(Seam().boxes.size(), 1u);
            // A WAVE that is not MPEG: the report's last line names its format.
            if (!r.at("wave_format").empty()) {
                EXPECT_NE(Seam().boxes[0].strText.find("\nRIFF WAVE, format " + r.at("wave_format")),
                          std::string::npos);
            }
        } else if (strKind == "transport" && r.at("ts_video_pid").empty() && r.at("ts_audio_pid").empty()) {
            // Streams of other formats only: the Streams page, no box.
            EXPECT_TRUE(Seam().boxes.empty());
        } else if (ListedButAbsent(r)) {
            // The page of the stream found, and a box naming the absent one.
            ASSERT_EQ(Seam().boxes.size(), 1u);
            EXPECT_NE(Seam().boxes[0].strText.find("listed in the map table, but no packet of it is in the file"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(Seam().boxes.empty());
        }
    }
}
