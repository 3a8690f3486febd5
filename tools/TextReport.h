// SPDX-License-Identifier: MIT
// The text form of orvane-info's report.
#pragma once

#include "InfoReport.h"

#include <string>

// With bDetails also the lines of what the pages do not show
// (StreamDetails.h); the JSON holds those values either way.
std::string FormatTextReport(const Json& jFile, bool bDetails = false);

// The --brief form: one line of the main values, without the newline.
std::string FormatBriefReport(const Json& jFile);
