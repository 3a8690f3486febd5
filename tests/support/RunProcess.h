// SPDX-License-Identifier: MIT
// Runs a program with arguments (no shell) and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int nStatus = -1;  // exit status; -1 when it did not exit normally
    std::string strOut;
    std::string strErr;
};

// strWorkDir, when not empty, is the folder the program runs in.
ProcessResult RunProcess(const std::vector<std::string>& vArgs, int nTimeoutSeconds = 30,
                         const std::string& strWorkDir = {});
