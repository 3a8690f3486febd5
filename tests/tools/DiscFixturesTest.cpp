// SPDX-License-Identifier: MIT
// orvane-info --check on files the usual tools write for each disc (each
// passes its target) and on the same with one property changed (each fails
// the rule that property breaks), against tests/fixtures/disc/expected.tsv;
// --rates as CSV.
#include "RunProcess.h"

#include "ExpectedTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

std::string Fixture(const std::string& strName) { return std::string(ORVANE_FIXTURES) + "/" + strName; }

TEST(DiscFixtures, EveryFileGetsItsVerdictAndFailsExactlyItsRules) {
    const std::vector<ExpectedRow> rows = ReadExpectedTable(Fixture("disc/expected.tsv"));
    ASSERT_GE(rows.size(), 14u);
    for (const ExpectedRow& r : rows) {
        SCOPED_TRACE(r.at("file") + " " + r.at("check"));
        const ProcessResult p = RunProcess({ORVANE_INFO, "--json", "--check", r.at("check"), Fixture(r.at("file"))});
        EXPECT_EQ(p.nStatus, r.at("verdict") == "pass" ? 0 : 1) << p.strErr;
        const Json d = Json::parse(p.strOut)["files"][0]["disc"];
        std::string strTarget = d["target"].get<std::string>();
        strTarget += '-';
        strTarget += d["system"].get<std::string>();
        EXPECT_EQ(strTarget, r.at("target"));
        EXPECT_EQ(d["result"], r.at("verdict"));
        EXPECT_EQ(d["notMeasured"], 0);  // the pass ran: every rule of these files is measured
        std::string strFailed;
        for (const Json& rule : d["rules"])
            if (rule["result"] == "fail") {
                if (!strFailed.empty()) strFailed += ',';
                strFailed += rule["id"].get<std::string>();
            }
        EXPECT_EQ(strFailed.empty() ? "-" : strFailed, r.at("failed"));
    }
}

TEST(DiscFixtures, TheTextFormShowsEachRuleAndTheVerdict) {
    const ProcessResult p = RunProcess({ORVANE_INFO, "--check", "vcd", Fixture("disc/ff-vcd-size.mpg")});
    EXPECT_EQ(p.nStatus, 1);
    EXPECT_NE(p.strOut.find("Target: Video CD 2.0 (PAL)"), std::string::npos) << p.strOut;
    EXPECT_NE(p.strOut.find("FAIL         Frame size: 352 x 240 (limit 352 x 288)"), std::string::npos) << p.strOut;
    EXPECT_NE(p.strOut.find("Verdict: does not play from Video CD 2.0 (PAL)"), std::string::npos) << p.strOut;
    // A bare audio file is no disc track: its video rules fail, nothing is left unmeasured by the pass.
    const ProcessResult audio = RunProcess({ORVANE_INFO, "--check", "dvd", Fixture("audio-mp2-48k.mp2")});
    EXPECT_EQ(audio.nStatus, 1);
    EXPECT_NE(audio.strOut.find("FAIL         Multiplex: bare stream"), std::string::npos) << audio.strOut;
    EXPECT_EQ(RunProcess({ORVANE_INFO, "--check", "laserdisc", Fixture("audio-mp2-48k.mp2")}).nStatus, 2);
    EXPECT_EQ(RunProcess({ORVANE_INFO, "--rates", "minute", Fixture("audio-mp2-48k.mp2")}).nStatus, 2);
}

TEST(DiscFixtures, RatesPerGopAndPerSecondAddUpToTheStream) {
    for (const char* pszSpan : {"gop", "second"}) {
        SCOPED_TRACE(pszSpan);
        const ProcessResult p = RunProcess({ORVANE_INFO, "--rates", pszSpan, Fixture("disc/ff-dvd-pal.mpg")});
        ASSERT_EQ(p.nStatus, 0) << p.strErr;
        std::istringstream in(p.strOut);
        std::string strLine;
        std::getline(in, strLine);
        EXPECT_EQ(strLine, "file,time,duration,stream,bytes,bitRate");
        long long nVideo = 0, nMux = 0;
        int nRows = 0;
        while (std::getline(in, strLine)) {
            std::vector<std::string> v;
            std::istringstream cells(strLine);
            for (std::string s; std::getline(cells, s, ',');) v.push_back(s);
            ASSERT_EQ(v.size(), 6u) << strLine;
            (v[3] == "video" ? nVideo : nMux) += std::stoll(v[4]);
            ++nRows;
        }
        EXPECT_GE(nRows, 2);
        const Json j =
            Json::parse(RunProcess({ORVANE_INFO, "--json", "--count", Fixture("disc/ff-dvd-pal.mpg")}).strOut);
        long long nPayload = 0;
        for (const Json& s : j["files"][0]["streams"])
            if (s["kind"] == "video") nPayload = s["payloadBytes"].get<long long>();
        // The spans start at the first sequence header: the video's bytes all but none.
        EXPECT_NEAR(static_cast<double>(nVideo), static_cast<double>(nPayload), 64.0);
        EXPECT_GT(nMux, nVideo);
        EXPECT_LE(nMux, 186368);
    }
}

}  // namespace
