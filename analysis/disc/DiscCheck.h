// SPDX-License-Identifier: MIT
// Will the file play from a disc: the rules of Video CD 2.0, Super Video CD
// and DVD-Video, each a measured figure of the file against the target's
// limit. A rule whose figure the quick reading lacks (the whole-file pass
// has not run) is not measured; it neither passes nor fails.
#pragma once

#include "FileKind.h"

#include <cstdint>
#include <string>
#include <vector>

struct FileStreams;

enum class DiscTarget { Auto, VideoCd, SuperVideoCd, Dvd };
enum class RuleResult { Pass, Fail, NotMeasured };

struct DiscRule {
    std::string strId;        // stable key for scripts: "video.size", "mux.pack-size"
    std::string strName;      // "Frame size"
    std::string strMeasured;  // "352 x 288"; empty when not measured
    std::string strLimit;     // "352 x 288 (PAL)"
    RuleResult result = RuleResult::NotMeasured;
    std::string strText;      // what the rule asks and why, in a sentence
};

struct DiscVerdict {
    DiscTarget target = DiscTarget::VideoCd;  // never Auto: the target chosen
    bool bPal = true;                          // the system the rules were taken for
    std::string strTarget;                     // "Video CD 2.0 (PAL)"
    std::vector<DiscRule> rules;
    RuleResult result = RuleResult::NotMeasured;  // Fail if one fails, Pass if one passes and none fails
    int nPassed = 0, nFailed = 0, nNotMeasured = 0;
    int64_t nVideoRateLimit = -1;  // bit/s, the line the rate graph draws
    int64_t nMuxRateLimit = -1;
};

// Checks the open file's streams and figures against target; Auto picks
// the target that fits the file best (BestDiscTarget).
DiscVerdict CheckDisc(const FileStreams& streams, FileKind kind, DiscTarget target);
DiscTarget BestDiscTarget(const FileStreams& streams, FileKind kind);

// "vcd", "svcd", "dvd", "auto"; and back (false for another word).
const char* DiscTargetKey(DiscTarget target);
bool DiscTargetFromKey(const std::string& strKey, DiscTarget& target);
// "Video CD 2.0", "Super Video CD", "DVD-Video".
const char* DiscTargetName(DiscTarget target);
// "pass", "fail", "not measured".
const char* RuleResultText(RuleResult result);
