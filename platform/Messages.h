// SPDX-License-Identifier: MIT
// Message ids and notification codes. Our own values.
#pragma once

#include "PlatformTypes.h"

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_DROPFILES = 0x0233;

// Notification codes of WM_COMMAND.
constexpr UINT BN_CLICKED = 0;
// The user picked another entry of a drop-down list.
constexpr UINT CBN_SELCHANGE = 1;
// A list's current row changed (the keyboard, a click or the program).
constexpr UINT LVN_ITEMCHANGED = 2;

// WM_COMMAND carries the control id in the low and the code in the high half.
constexpr WPARAM MakeCommandParam(int nID, UINT nCode) {
    return (WPARAM(nCode) << 16) | WPARAM(unsigned(nID) & 0xFFFF);
}
constexpr int CommandId(WPARAM w) { return int(w & 0xFFFF); }
constexpr UINT CommandCode(WPARAM w) { return UINT((w >> 16) & 0xFFFF); }
