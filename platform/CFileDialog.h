// SPDX-License-Identifier: MIT
// The file dialog. The filter is given in the program's form,
// "MPEG files|*.mp*;*.dat;*.vbs|All files|*.*||", and shown in the
// desktop's: "MPEG files (*.mp* *.dat *.vbs)", "All files (*)".
#pragma once

#include "CObject.h"
#include "CString.h"
#include "PlatformTypes.h"

#include <QStringList>

class CWnd;

class CFileDialog : public CObject {
public:
    // No parent: the main window owns the dialog.
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr, DWORD dwFlags = 0,
                LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    // The chosen file's path; empty after Cancel.
    CString GetPathName() const { return m_strPathName; }

    static QStringList NameFilters(LPCTSTR lpszFilter);

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    DWORD m_dwFlags;
    QStringList m_nameFilters;
    CWnd* m_pParentWnd;
    CString m_strPathName;
};
