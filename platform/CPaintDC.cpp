// SPDX-License-Identifier: MIT
#include "CPaintDC.h"

#include "CWnd.h"

#include <QPainter>
#include <QWidget>

CPaintDC::CPaintDC(CWnd* pWnd) {
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w) return;
    if (pWnd->IsPainting()) m_painter = std::make_unique<QPainter>(w);
    AttachPainter(m_painter.get(), w->font());
}

CPaintDC::~CPaintDC() {
    if (m_painter) m_painter->end();
}
