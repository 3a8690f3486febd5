// SPDX-License-Identifier: MIT
// What orvane-info reports of one file: the values of each page the desktop
// program would show for it, in the order it would show them.
#pragma once

#include "disc/DiscCheck.h"
#include "scan/WholeFilePass.h"

#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

struct FileReport {
    bool bReported = false;  // false: the file could not be opened or is not MPEG
    std::string strError;    // why not, for standard error
    Json json;               // the report, JSON version 2 (also for a file not reported)
    bool bCheckFailed = false;  // --check: a measured rule failed
    DiscFigures disc;           // the pass's figures, with bRates
};

struct ReportOptions {
    bool bCount = false;    // add the whole-file pass to the quick reading
    PassProgress progress;  // its progress, when bCount
    bool bCheck = false;    // the disc checks for checkTarget (the "disc" key), after the pass
    DiscTarget checkTarget = DiscTarget::Auto;
    bool bRates = false;    // keep the pass's disc figures in the report
    PassReading passReading;  // how the pass reads the file (the same figures every way)
};

// The report of the file named strName, with also what the pages do not
// show (StreamDetails.h). pszOpenName, when given, is what is opened instead
// (standard input's copy), and the report has no path.
FileReport ReportFile(const std::string& strName, const char* pszOpenName = nullptr,
                      const ReportOptions& options = {});

// The report of a file that could not be opened, for the reason given.
FileReport UnopenedReport(const std::string& strName, const std::string& strError);

// Bytes read from a file, taken as Latin-1 characters, as UTF-8.
std::string Latin1ToUtf8(const std::string& strBytes);
