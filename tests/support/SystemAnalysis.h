// SPDX-License-Identifier: MIT
// A system stream written to a file, identified and analysed as the sheet
// does it: the results, the layout and the messages handed to the user.
#pragma once

#include "CFile.h"
#include "FileKind.h"
#include "StreamLayout.h"
#include "SystemStream.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// What the layout's offsets hold before an analysis, so a test sees which it set.
constexpr int64_t kUnsetOffset = -777;

struct SystemAnalysis {
    SystemHeaderInfo info;
    StreamLayout layout{kUnsetOffset, kUnsetOffset};
    std::vector<std::string> vMessages;
};

inline SystemAnalysis AnalyzeSystemBytes(const Bytes& bytes) {
    TempFile tmp(bytes);
    CFile file;
    tmp.OpenIn(file);
    SystemAnalysis a;
    unsigned char ab[4];
    EXPECT_EQ(DetectFileKind(file, a.layout, ab), FileKindSystem);
    a.info = AnalyzeSystemStream(file, a.layout, [&](const char* psz) { a.vMessages.emplace_back(psz); });
    return a;
}
