// SPDX-License-Identifier: MIT
// Accelerator tables: keys that send a command to a window, whatever control
// of it has the focus. A table is registered under an id with the program's
// resources and loaded by the window that wants it.
#pragma once

#include "PlatformTypes.h"

#include <vector>

struct AcceleratorKey {
    const char* pszKeys;  // in Qt's portable form: "Ctrl+O", "F1"
    int nID;              // the command: WM_COMMAND with this id and code 0
};

void RegisterAcceleratorTable(int nID, std::vector<AcceleratorKey> keys);
// Empty for an unknown id.
const std::vector<AcceleratorKey>& FindAcceleratorTable(int nID);
