// SPDX-License-Identifier: MIT
// Data exchange between a dialog's members and its controls.
#pragma once

#include "CString.h"
#include "PlatformTypes.h"

#include <string>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
};

// The text of control nIDC and a string member. A control the window does
// not have is passed over.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The same for bytes read from a file, shown as Latin-1 characters.
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
