// SPDX-License-Identifier: MIT
#include "DropFiles.h"

#include <cstring>

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch) {
    if (!hDrop) return 0;
    if (iFile == kDragQueryCount) return UINT(hDrop->files.size());
    if (iFile >= hDrop->files.size()) return 0;
    const std::string& name = hDrop->files[iFile];
    if (!lpszFile) return UINT(name.size());
    if (name.size() + 1 > cch) return 0;
    std::memcpy(lpszFile, name.c_str(), name.size() + 1);
    return UINT(name.size());
}

void DragFinish(HDROP) {}
