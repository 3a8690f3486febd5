// SPDX-License-Identifier: MIT
#include "CRecordingDC.h"

#include "CBrush.h"
#include "CFont.h"

#include <QApplication>
#include <QPainter>

CRecordingDC::CRecordingDC(int cx, int cy) : m_image(cx, cy, QImage::Format_RGB32) {
    m_image.fill(QColor(GetRValue(kBackground), GetGValue(kBackground), GetBValue(kBackground)));
    m_painter = std::make_unique<QPainter>(&m_image);
    AttachPainter(m_painter.get(), CFont::DialogFont("MS Sans Serif", 8), QApplication::palette());
}

CRecordingDC::~CRecordingDC() { m_painter->end(); }

void CRecordingDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor) {
    DrawOp op;
    op.kind = DrawOp::FillSolidRect;
    op.rect = CRect(*lpRect);
    op.crColor = crColor;
    m_ops.push_back(op);
    CDC::FillSolidRect(lpRect, crColor);
}

int CRecordingDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    DrawOp op;
    op.kind = DrawOp::FillRect;
    op.rect = CRect(*lpRect);
    op.crColor = pBrush ? pBrush->GetColor() : 0;
    m_ops.push_back(op);
    return CDC::FillRect(lpRect, pBrush);
}

BOOL CRecordingDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
    DrawOp op;
    op.kind = DrawOp::DrawEdge;
    op.rect = CRect(*lpRect);
    op.nEdge = nEdge;
    op.nFlags = nFlags;
    m_ops.push_back(op);
    return CDC::DrawEdge(lpRect, nEdge, nFlags);
}

CFont* CRecordingDC::SelectObject(CFont* pFont) {
    DrawOp op;
    op.kind = DrawOp::SelectFont;
    op.rect = CRect();
    op.nFontPixels = pFont ? pFont->GetQFont().pixelSize() : m_windowFont.pixelSize();
    m_ops.push_back(op);
    return CDC::SelectObject(pFont);
}

BOOL CRecordingDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
    DrawOp op;
    op.kind = DrawOp::TextOut;
    op.rect = CRect();
    op.x = x;
    op.y = y;
    op.strText = lpszString ? lpszString : "";
    op.nCount = nCount;
    op.nFontPixels = GetCurrentFont().pixelSize();
    m_ops.push_back(op);
    return CDC::TextOut(x, y, lpszString, nCount);
}

std::vector<DrawOp> CRecordingDC::Ops(DrawOp::Kind kind) const {
    std::vector<DrawOp> out;
    for (const DrawOp& op : m_ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

COLORREF CRecordingDC::PixelAt(int x, int y) const {
    QColor c = m_image.pixelColor(x, y);
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}
