// SPDX-License-Identifier: MIT
// Style bits of windows, dialogs and controls as the dialog templates use them,
// and the flags of the drawing and message-box calls. Our own values; only
// OFN_FILEMUSTEXIST has a fixed one.
#pragma once

#include "PlatformTypes.h"

// Window styles, common to every window.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x00000040;

// Static controls: the low four bits say what the static shows.
constexpr DWORD SS_TYPEMASK = 0x0000000F;
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_BITMAP = 0x00000001;
constexpr DWORD SS_ETCHEDHORZ = 0x00000002;
constexpr DWORD SS_GRAYFRAME = 0x00000003;

// Buttons: the low four bits say what kind of button.
constexpr DWORD BS_TYPEMASK = 0x0000000F;
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_GROUPBOX = 0x00000001;

// Edits.
constexpr DWORD ES_MULTILINE = 0x00000001;
constexpr DWORD ES_AUTOVSCROLL = 0x00000002;
constexpr DWORD ES_AUTOHSCROLL = 0x00000004;
constexpr DWORD ES_READONLY = 0x00000008;

// Extended styles.
constexpr DWORD WS_EX_STATICEDGE = 0x00000001;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000002;

// Control ids the sheet and the templates use.
constexpr int IDC_STATIC = -1;  // a static the code never addresses (65535 in 16 bits)
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int ID_HELP = 0x3022;

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0002;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONWARNING = 0x0020;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONQUESTION = 0x0080;
constexpr UINT MB_ICONMASK = 0x00F0;

// DrawEdge.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// ShellExecute.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// CFileDialog: the one flag value fixed by the program's text.
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
