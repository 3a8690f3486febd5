// SPDX-License-Identifier: MIT
// The text form of orvane-info's report.
#pragma once

#include "InfoReport.h"

#include <string>

std::string FormatTextReport(const Json& jFile);

// The --brief form: one line of the main values, without the newline.
std::string FormatBriefReport(const Json& jFile);
