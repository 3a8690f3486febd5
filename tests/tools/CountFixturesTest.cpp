// SPDX-License-Identifier: MIT
// orvane-info --count on real files against the independent counts of
// tests/fixtures/scan/counts.tsv; the quick reading of joined files.
#include "RunProcess.h"

#include "ExpectedTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

using Json = nlohmann::json;

std::string Fixture(const std::string& strName) { return std::string(ORVANE_FIXTURES) + "/" + strName; }

Json Report(const std::string& strPath, bool bCount) {
    std::vector<std::string> vArgs = {ORVANE_INFO, "--json"};
    if (bCount) vArgs.push_back("--count");
    vArgs.push_back(strPath);
    const ProcessResult p = RunProcess(vArgs);
    EXPECT_EQ(p.nStatus, 0) << p.strErr;
    return Json::parse(p.strOut)["files"][0];
}

std::string GopText(const Json& g) {
    if (g.is_null()) return "-";
    return std::to_string(g["minPictures"].get<int>()) + "-" + std::to_string(g["maxPictures"].get<int>()) + "/" +
           std::to_string(g["ipDistance"].get<int>()) + "/" + std::to_string(g["count"].get<int>()) + "/" +
           std::to_string(g["closed"].get<int>());
}

TEST(CountFixtures, FramesDurationsGopsAndTimeCodesAgreeWithTheIndependentCounts) {
    const std::vector<ExpectedRow> rows = ReadExpectedTable(Fixture("scan/counts.tsv"));
    ASSERT_GE(rows.size(), 15u);
    for (const ExpectedRow& r : rows) {
        SCOPED_TRACE(r.at("file") + " " + r.at("stream"));
        const Json jFile = Report(Fixture(r.at("file")), true);
        EXPECT_EQ(jFile["counted"], true);
        const Json* pStream = nullptr;
        for (const Json& j : jFile["streams"])
            if (j["idText"] == r.at("stream")) pStream = &j;
        ASSERT_NE(pStream, nullptr);
        const Json& j = *pStream;
        EXPECT_EQ(j["frameCount"], std::stoll(r.at("frames")));
        ASSERT_TRUE(j["duration"].is_number());
        EXPECT_NEAR(j["duration"].get<double>(), std::stod(r.at("duration")), 0.0000015);
        EXPECT_EQ(GopText(j["gop"]), r.at("gop"));
        EXPECT_EQ(j["timeCode"].is_null() ? "-" : j["timeCode"].get<std::string>(), r.at("time_code"));
        EXPECT_EQ(j["breakCount"], std::stoll(r.at("breaks")));
        if (!j["averageBitRate"].is_null() && j["duration"].get<double>() > 0) {
            // Frame bytes against all payload bytes (an info frame, tags).
            EXPECT_NEAR(j["averageBitRate"].get<double>(), j["payloadBytes"].get<double>() * 8 / j["duration"].get<double>(),
                        j["averageBitRate"].get<double>() * 0.05);
        }
    }
}

TEST(CountFixtures, FieldPicturesPairIntoFrames) {
    struct Case {
        const char* pszFile;
        int nPictures, nFieldPictures;
    };
    // Each frame of fields.m2v is two field pictures; pulldown.m2v's
    // repeated fields are frame pictures.
    for (const Case& c : {Case{"scan/fields.m2v", 20, 20}, Case{"scan/pulldown.m2v", 24, 0}}) {
        SCOPED_TRACE(c.pszFile);
        const Json j = Report(Fixture(c.pszFile), true)["streams"][0];
        EXPECT_EQ(j["pictures"], c.nPictures);
        EXPECT_EQ(j["fieldPictures"], c.nFieldPictures);
    }
}

TEST(CountFixtures, AudioRateModeAndTheHeadersFrameCount) {
    struct Case {
        const char* pszFile;
        const char* pszMode;
        const char* pszQuickFrom;  // where the quick reading's count comes from; null: none
    };
    for (const Case& c : {Case{"scan/vbr-xing.mp3", "variable", "Xing/LAME"}, Case{"scan/vbr-plain.mp3", "variable", nullptr},
                          Case{"scan/cbr-info.mp3", "constant", "Info/LAME"}, Case{"audio-mp2-48k.mp2", "constant", nullptr}}) {
        SCOPED_TRACE(c.pszFile);
        const Json jQuick = Report(Fixture(c.pszFile), false)["streams"][0];
        const Json jCount = Report(Fixture(c.pszFile), true)["streams"][0];
        EXPECT_EQ(jCount["bitRateMode"], c.pszMode);
        EXPECT_TRUE(jQuick["bitRateMode"].is_null());
        if (c.pszQuickFrom) {
            EXPECT_EQ(jQuick["frameCountFrom"], c.pszQuickFrom);
            // The header's claim is what the pass counts.
            EXPECT_EQ(jQuick["frameCount"], jCount["frameCount"]);
            EXPECT_EQ(jCount["headerFrameCount"], jCount["frameCount"]);
            EXPECT_EQ(jQuick["duration"], jCount["duration"]);
        } else {
            EXPECT_TRUE(jQuick["frameCount"].is_null());
            EXPECT_TRUE(jQuick["duration"].is_null());
            EXPECT_EQ(jQuick["durationNote"], "no frame count in the first frame");
        }
    }
}

TEST(CountFixtures, JoinedTransportStreamsGiveNoDurationFromTheirEndsAndTheBreakFromThePass) {
    const Json jQuick = Report(Fixture("scan/ts-joined.ts"), false);
    EXPECT_TRUE(jQuick["duration"].is_null());
    EXPECT_EQ(jQuick["durationNote"], "timestamp break");
    for (const Json& j : jQuick["streams"]) {
        EXPECT_TRUE(j["duration"].is_null());
        EXPECT_TRUE(j["breaks"].is_null());  // not computed without --count
    }
    const Json jCount = Report(Fixture("scan/ts-joined.ts"), true);
    EXPECT_NEAR(jCount["duration"].get<double>(), 0.97, 0.011);
    const Json& jVideo = jCount["streams"][0];
    ASSERT_EQ(jVideo["breaks"].size(), 1u);
    // The second file's first packet: PTS 1.44 s + 10 s, the first's last 1.88 s.
    EXPECT_NEAR(jVideo["breaks"][0]["from"].get<double>(), 1.88, 0.2);
    EXPECT_NEAR(jVideo["breaks"][0]["to"].get<double>(), 11.44, 0.05);
    EXPECT_GT(jVideo["breaks"][0]["offset"].get<int>(), 0);
    EXPECT_EQ(jVideo["breaks"][0]["offset"].get<int>() % 188, 0);
}

TEST(CountFixtures, QuickReadingOfAProgramStreamGivesEachStreamsSpanAndTheAudioOffset) {
    const Json j = Report(Fixture("ps-dvd-2mp2.mpg"), false);
    EXPECT_TRUE(j["duration"].is_number());
    EXPECT_TRUE(j["audioOffset"].is_number());
    EXPECT_EQ(j["counted"], false);
    for (const Json& s : j["streams"]) {
        if (s["kind"] == "data") continue;
        EXPECT_TRUE(s["startTime"].is_number()) << s["idText"];
        EXPECT_TRUE(s["packets"].is_null());
        // A 0.5 s clip: its ends give durations of about that.
        EXPECT_NEAR(s["duration"].get<double>(), 0.5, 0.05) << s["idText"];
    }
    const double dOverall = j["overallBitRate"].get<double>();
    EXPECT_GT(dOverall, 0);
}

}  // namespace
