// SPDX-License-Identifier: MIT
#include "FileName.h"

#include "Globals.h"

#include <cstring>

void SetFileName(std::string_view strName) {
    if (strName.size() < sizeof g_szFileName) {
        std::memcpy(g_szFileName, strName.data(), strName.size());
        g_szFileName[strName.size()] = '\0';
    } else {
        g_szFileName[0] = '\0';
    }
}
