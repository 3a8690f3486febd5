// SPDX-License-Identifier: MIT
// Dialog templates as C++ data: the page's size, font and caption, and its
// controls in template order (which is also the tab order). Positions and
// sizes are dialog units.
#pragma once

#include "PlatformTypes.h"

#include <span>

// List: a report-style list (CListCtrl); Progress: a progress bar (CProgressCtrl);
// Combo: a drop-down list to pick one entry from (CComboBox)
enum class ControlClass { Static, Button, Edit, List, Progress, Combo };

struct DialogControl {
    ControlClass nClass;
    int nID;          // IDC_STATIC for statics the code never addresses
    LPCTSTR pszText;  // empty for none
    int x, y, cx, cy;
    DWORD dwStyle;
    DWORD dwExStyle = 0;
    int nBitmap = 0;  // the bitmap resource of an SS_BITMAP static
};

struct DialogTemplate {
    int nID;
    LPCTSTR pszCaption;
    int cx, cy;
    DWORD dwStyle;
    LPCTSTR pszFaceName;
    int nPointSize;
    bool bExtended;  // an extended template: weight, italic and charset given
    int nWeight;     // 0 or 400: normal
    bool bItalic;
    int nCharSet;  // 1: the default character set
    std::span<const DialogControl> controls;
};
