// SPDX-License-Identifier: MIT
#include "CBrush.h"

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    m_crColor = crColor;
    m_bCreated = true;
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    if (!m_bCreated) return FALSE;
    m_bCreated = false;
    return TRUE;
}
