// The text form of orvane-info's report.
#pragma once

#include "InfoReport.h"

#include <string>

std::string FormatTextReport(const Json& jFile);

// Control characters and backslashes escaped, so that a report cannot steer
// the terminal; the rest as it is.
std::string EscapeControls(const std::string& str);
