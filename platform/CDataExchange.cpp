// SPDX-License-Identifier: MIT
#include "CDataExchange.h"

#include "CWnd.h"

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* pControl = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (!pControl) return;
    if (pDX->m_bSaveAndValidate) pControl->GetWindowText(value);
    else pControl->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    CWnd* pControl = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (!pControl) return;
    if (pDX->m_bSaveAndValidate) {
        CString text;
        pControl->GetWindowText(text);
        value = text.ToLatin1();
    } else {
        pControl->SetWindowText(CString::FromLatin1(value));
    }
}
