// SPDX-License-Identifier: MIT
// The disc checks and the rate over time in orvane-info's forms: the
// verdict as JSON and as text, the rate as CSV rows.
#pragma once

#include "disc/DiscCheck.h"
#include "disc/DiscFigures.h"

#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

// The "disc" object of a file's report.
Json DiscJson(const DiscVerdict& verdict);
// The text form of the "disc" object: the target, a line per rule, the verdict.
std::string FormatDiscText(const Json& jFile);

enum class RateSpan { Gop, Second };
// "file,time,duration,stream,bytes,bitRate" and the rows of one file: the
// video's bytes of each span, then the file's (stream "mux") where it has packs.
const char* RatesCsvHeader();
std::string RatesCsvRows(const std::string& strFile, const DiscFigures& disc, RateSpan span);
