// SPDX-License-Identifier: MIT
// A drop-down list to pick one entry from, not editable. The keyboard
// reaches it (Tab, then the arrows or Alt+Down); its template text is its
// name for screen readers. A pick by the user sends the dialog WM_COMMAND
// with CBN_SELCHANGE; SetCurSel sends nothing.
#pragma once

#include "CWnd.h"

class CComboBox : public CWnd {
public:
    // Appends an entry; returns its index.
    int AddString(LPCTSTR lpszString);
    void ResetContent();
    int GetCount() const;
    // The chosen entry, -1 for none.
    int GetCurSel() const;
    // Returns nSelect, or -1 (none chosen) when it is out of range.
    int SetCurSel(int nSelect);
};
