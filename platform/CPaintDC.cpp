// SPDX-License-Identifier: MIT
#include "CPaintDC.h"

#include "AccessibleTexts.h"
#include "CWnd.h"

#include <QPainter>
#include <QWidget>

CPaintDC::CPaintDC(CWnd* pWnd) {
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w) return;
    m_pWidget = w;
    if (pWnd->IsPainting()) m_painter = std::make_unique<QPainter>(w);
    AttachPainter(m_painter.get(), w->font(), w->palette());
}

void CPaintDC::DescribeArea(LPCRECT lpRect, LPCTSTR lpszName, LPCTSTR lpszDescription) {
    if (!m_pWidget || !lpRect) return;
    DescribePaintedArea(m_pWidget, int(lpRect->left), int(lpRect->top), int(lpRect->right - lpRect->left),
                        int(lpRect->bottom - lpRect->top), lpszName, lpszDescription);
}

CPaintDC::~CPaintDC() {
    if (m_painter) m_painter->end();
}
