// SPDX-License-Identifier: MIT
// The desktop's clipboard.
#pragma once

#include "PlatformTypes.h"

#include <string>

// Puts the text (UTF-8) on the clipboard as plain text.
BOOL CopyTextToClipboard(const std::string& strUtf8);
