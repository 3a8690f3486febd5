// What orvane-info reports of one file: the values of each page the desktop
// program would show for it, in the order it would show them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

struct FileReport {
    bool bReported = false;  // false: the file could not be opened or is not MPEG
    std::string strError;    // why not, for standard error
    Json json;               // the report (also for a file not reported)
};

// With bDetails, also what the pages do not show (StreamDetails.h).
FileReport ReportFile(const std::string& strName, bool bDetails = false);

// Bytes read from a file, taken as Latin-1 characters, as UTF-8.
std::string Latin1ToUtf8(const std::string& strBytes);
