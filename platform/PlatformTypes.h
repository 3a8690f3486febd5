// SPDX-License-Identifier: MIT
// The basic types and constants of our window layer, in the vocabulary the
// program is written in. The numeric values are ours.
#pragma once

#include <cstdint>

using BOOL = int;
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

using UINT = unsigned int;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using TCHAR = char;
using LPTSTR = char*;
using LPCTSTR = const char*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;

// 0x00BBGGRR, as the drawing calls expect it.
using COLORREF = uint32_t;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

// What a window's creation handler is told.
struct CREATESTRUCT {
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    LPCTSTR lpszName = nullptr;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The files of one drop; see DropFiles.h.
struct DropFiles;
using HDROP = DropFiles*;
