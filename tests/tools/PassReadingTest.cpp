// SPDX-License-Identifier: MIT
// The whole-file pass gives the same report however it reads the file: in
// blocks on one thread, or in regions read ahead on a second, of the
// default size or of one or two pages, where nearly every packet, start
// code and audio frame of a fixture straddles two regions; regions of 3000
// bytes are mapped and read into a buffer by turns (a mapping starts on a
// page).
#include "DiscReport.h"
#include "InfoReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ReportText(const std::string& strPath, PassReading reading) {
    ReportOptions options;
    options.bCount = true;
    options.bCheck = true;
    options.bRates = true;
    options.passReading = reading;
    const FileReport report = ReportFile(strPath, nullptr, options);
    return report.json.dump(1) + "\n" + report.strError + "\n" + RatesCsvRows("f", report.disc, RateSpan::Second) +
           RatesCsvRows("f", report.disc, RateSpan::Gop);
}

TEST(PassReading, EveryFixtureGivesTheSameReportInBlocksAndInRegionsOfAnySize) {
    std::vector<std::string> vFiles;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ORVANE_FIXTURES)) {
        const std::string strExt = e.path().extension().string();
        if (e.is_regular_file() && strExt != ".tsv" && strExt != ".json" && strExt != ".txt" && strExt != ".sh")
            vFiles.push_back(e.path().string());
    }
    std::sort(vFiles.begin(), vFiles.end());
    ASSERT_GE(vFiles.size(), 50u);
    for (const std::string& strPath : vFiles) {
        SCOPED_TRACE(strPath);
        const std::string strBlocks = ReportText(strPath, {PassReading::blocks});
        for (const size_t nRegion : {size_t{3000}, size_t{4096}, size_t{8192}, kPassRegionBytes})
            EXPECT_EQ(ReportText(strPath, {PassReading::regions, nRegion}), strBlocks) << nRegion;
    }
}

}  // namespace
