// SPDX-License-Identifier: MIT
// A report-style list: a row per item, a column per field, read-only. The
// keyboard reaches it (Tab, then the arrows) and screen readers read each
// row and cell; it takes the page's font and palette.
#pragma once

#include "CWnd.h"

class CListCtrl : public CWnd {
public:
    // Gives column nCol its heading (the columns up to it are made as
    // needed; they are set up in order, not moved); nWidth in pixels, -1
    // to fit the heading.
    int InsertColumn(int nCol, LPCTSTR lpszHeading, int nWidth = -1);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // Inserts a row at nItem (at the end when past it); returns its index.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    // What a pointer resting on the row shows, over every column.
    BOOL SetItemToolTip(int nItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemCount() const;
    // The current row (the keyboard's), -1 for none.
    int GetSelectionMark() const;
    // Makes row nItem the current one and scrolls it into view; returns
    // the one before.
    int SetSelectionMark(int nItem);
    BOOL DeleteAllItems();
};
