// SPDX-License-Identifier: MIT
// The files of one drop, behind an HDROP.
#pragma once

#include "PlatformTypes.h"

#include <string>
#include <vector>

struct DropFiles {
    std::vector<std::string> files;  // local file names, bytes as the file system takes them
};

constexpr UINT kDragQueryCount = 0xFFFFFFFF;

// kDragQueryCount: the number of files. A null buffer: the length of file
// iFile. Otherwise copies the name with its terminating zero and returns its
// length; a name that does not fit is not cut: the buffer is left as it was
// and the result is 0.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);
