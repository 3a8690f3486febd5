// SPDX-License-Identifier: MIT
// Style combinations the page templates share.
#pragma once

#include "WindowStyles.h"

namespace tmpl {
constexpr DWORD kPage = WS_CHILD | WS_DISABLED | WS_CAPTION | DS_SETFONT;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kIndicator = kText | WS_DISABLED;  // lit by the page when it applies
constexpr DWORD kBitmap = WS_CHILD | WS_VISIBLE | SS_BITMAP;
constexpr DWORD kEtched = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
constexpr DWORD kGreyFrame = WS_CHILD | WS_VISIBLE | SS_GRAYFRAME;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kReadOnlyEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
}  // namespace tmpl
