// SPDX-License-Identifier: MIT
#include "CFileDialog.h"

#include "CWinApp.h"
#include "CWnd.h"
#include "ModalSeam.h"
#include "UncoverPaints.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFileName(lpszFileName), m_dwFlags(dwFlags),
      m_nameFilters(NameFilters(lpszFilter)), m_pParentWnd(pParentWnd) {}

QStringList CFileDialog::NameFilters(LPCTSTR lpszFilter) {
    QStringList filters;
    if (!lpszFilter) return filters;
    QStringList parts = QString::fromUtf8(lpszFilter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file; here many names have no dot.
        for (QString& p : patterns)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

INT_PTR CFileDialog::DoModal() {
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (pOwner && !pOwner->GetWidget()) pOwner = nullptr;
    FileDialogRequest request{pOwner, m_bOpenFileDialog, m_dwFlags, m_nameFilters, m_strDefExt, m_strFileName};
    m_strPathName.Empty();
    int nResult = GetModalSeam().FileDialog(request, m_strPathName);
    if (CWnd* pNow = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd()) RepaintUncovered(pNow->GetWidget());
    if (nResult != IDOK) m_strPathName.Empty();
    return nResult;
}
