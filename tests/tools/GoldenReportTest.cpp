// SPDX-License-Identifier: MIT
// orvane-info's reports of every fixture, byte for byte, against the ones
// committed in tests/fixtures/golden (tests/fixtures/make-golden.sh writes
// them and says what each file holds). A fixture added without its reports
// fails here with the command that makes them.
#include "RunProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char kRegenerate[] = "run tests/fixtures/make-golden.sh after building, check the diff and commit it";

// Every file of the fixtures folder but its notes, table and scripts.
std::vector<std::string> FixtureNames(const fs::path& dir) {
    std::vector<std::string> v;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string strExt = e.path().extension().string();
        if (!e.is_regular_file() || strExt == ".md" || strExt == ".tsv" || strExt == ".sh") continue;
        v.push_back(e.path().filename().string());
    }
    std::sort(v.begin(), v.end());
    return v;
}

bool ReadFile(const fs::path& path, std::string& str) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    str = ss.str();
    return true;
}

void ReplaceAll(std::string& str, const std::string& strFrom, const std::string& strTo) {
    for (size_t n = str.find(strFrom); n != std::string::npos; n = str.find(strFrom, n + strTo.size()))
        str.replace(n, strFrom.size(), strTo);
}

// One run of orvane-info against golden/NAME.MODE and golden/NAME.MODE.err.
void Compare(const fs::path& dir, const std::string& strName, const std::string& strMode,
             std::vector<std::string> vArgs) {
    SCOPED_TRACE(strName + " (" + strMode + ")");
    vArgs.insert(vArgs.begin(), ORVANE_INFO);
    vArgs.push_back(strName);
    ProcessResult r = RunProcess(vArgs, 30, dir.string());
    ReplaceAll(r.strOut, dir.string(), ".");

    const fs::path golden = dir / "golden" / (strName + "." + strMode);
    std::string strWant;
    ASSERT_TRUE(ReadFile(golden, strWant))
        << "no golden report " << golden.string() << " for fixture " << strName << ": " << kRegenerate;
    EXPECT_EQ(r.strOut, strWant) << "orvane-info's report changed; if on purpose, " << kRegenerate;

    std::string strWantErr = "exit 0\n";
    ReadFile(dir / "golden" / (strName + "." + strMode + ".err"), strWantErr);
    EXPECT_EQ("exit " + std::to_string(r.nStatus) + "\n" + r.strErr, strWantErr)
        << "orvane-info's exit status or stderr changed; if on purpose, " << kRegenerate;
}

TEST(GoldenReports, EveryFixtureGivesItsCommittedReports) {
    const fs::path dir = fs::canonical(ORVANE_FIXTURES);
    const std::vector<std::string> vNames = FixtureNames(dir);
    ASSERT_FALSE(vNames.empty());
    for (const std::string& strName : vNames) {
        Compare(dir, strName, "txt", {});
        Compare(dir, strName, "json", {"--json"});
    }
}

// A golden report whose fixture is gone would otherwise go unnoticed.
TEST(GoldenReports, EveryReportHasItsFixture) {
    const fs::path dir = fs::canonical(ORVANE_FIXTURES);
    const std::vector<std::string> vNames = FixtureNames(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "golden")) {
        std::string strName = e.path().filename().string();
        if (strName.ends_with(".err")) strName.resize(strName.size() - 4);
        const size_t nDot = strName.rfind('.');
        ASSERT_NE(nDot, std::string::npos) << e.path().string();
        strName.resize(nDot);
        EXPECT_TRUE(std::binary_search(vNames.begin(), vNames.end(), strName))
            << e.path().string() << " belongs to no fixture: " << kRegenerate;
    }
}

}  // namespace
