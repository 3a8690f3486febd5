// SPDX-License-Identifier: MIT
#include "CDC.h"

#include "CBrush.h"
#include "CFont.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

static QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

static COLORREF ToColorRef(const QColor& c) { return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue())); }

CDC::CDC() : m_windowFont(CFont::DialogFont("MS Sans Serif", 8)), m_palette(QApplication::palette()) {}

CDC::~CDC() = default;

void CDC::AttachPainter(QPainter* pPainter, const QFont& windowFont, const QPalette& palette) {
    m_pPainter = pPainter;
    m_windowFont = windowFont;
    m_palette = palette;
}

COLORREF CDC::GetShadowColor() const { return ToColorRef(m_palette.color(QPalette::Active, QPalette::Dark)); }
COLORREF CDC::GetHighlightColor() const { return ToColorRef(m_palette.color(QPalette::Active, QPalette::Light)); }
COLORREF CDC::GetTextColor() const { return ToColorRef(m_palette.color(QPalette::Active, QPalette::WindowText)); }
COLORREF CDC::GetAccentColor() const { return ToColorRef(m_palette.color(QPalette::Active, QPalette::Highlight)); }

QFont CDC::GetCurrentFont() const { return m_pFont ? m_pFont->GetQFont() : m_windowFont; }

QString CDC::Text(LPCTSTR lpszString, int nCount) {
    if (!lpszString) return QString();
    int nLen = int(std::strlen(lpszString));
    if (nCount < 0 || nCount > nLen) nCount = nLen;
    return QString::fromUtf8(lpszString, nCount);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor) {
    CRect r(*lpRect);
    if (m_pPainter && !r.IsRectEmpty())
        m_pPainter->fillRect(QRect(int(r.left), int(r.top), int(r.Width()), int(r.Height())), ToQColor(crColor));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) {
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, crColor);
}

int CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    CRect r(*lpRect);
    if (m_pPainter && pBrush && !r.IsRectEmpty())
        m_pPainter->fillRect(QRect(int(r.left), int(r.top), int(r.Width()), int(r.Height())),
                             ToQColor(pBrush->GetColor()));
    return 1;
}

// One border of an edge: the sides given by nFlags, top and left in the first
// colour, bottom and right in the second. The rectangle shrinks by each side drawn.
static void DrawBorder(QPainter* p, CRect& r, UINT nFlags, COLORREF crTopLeft, COLORREF crBottomRight) {
    auto hline = [p](long x1, long x2, long y, COLORREF c) {
        if (p && x2 > x1) p->fillRect(QRect(int(x1), int(y), int(x2 - x1), 1), ToQColor(c));
    };
    auto vline = [p](long x, long y1, long y2, COLORREF c) {
        if (p && y2 > y1) p->fillRect(QRect(int(x), int(y1), 1, int(y2 - y1)), ToQColor(c));
    };
    if (nFlags & BF_BOTTOM) hline(r.left, r.right, r.bottom - 1, crBottomRight);
    if (nFlags & BF_RIGHT) vline(r.right - 1, r.top, r.bottom, crBottomRight);
    if (nFlags & BF_TOP) hline(r.left, r.right - ((nFlags & BF_RIGHT) ? 1 : 0), r.top, crTopLeft);
    if (nFlags & BF_LEFT) vline(r.left, r.top, r.bottom - ((nFlags & BF_BOTTOM) ? 1 : 0), crTopLeft);
    if (nFlags & BF_LEFT) ++r.left;
    if (nFlags & BF_TOP) ++r.top;
    if (nFlags & BF_RIGHT) --r.right;
    if (nFlags & BF_BOTTOM) --r.bottom;
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
    // A side alone draws along its own edge only: BF_TOP on {l, y, r, 0}
    // is a line on row y, whatever the bottom says.
    CRect r(*lpRect);
    const COLORREF crShadow = GetShadowColor(), crHighlight = GetHighlightColor();
    if (nEdge & BDR_SUNKENOUTER) DrawBorder(m_pPainter, r, nFlags, crShadow, crHighlight);
    else if (nEdge & BDR_RAISEDOUTER) DrawBorder(m_pPainter, r, nFlags, crHighlight, crShadow);
    if (nEdge & BDR_RAISEDINNER) DrawBorder(m_pPainter, r, nFlags, crHighlight, crShadow);
    else if (nEdge & BDR_SUNKENINNER) DrawBorder(m_pPainter, r, nFlags, crShadow, crHighlight);
    return TRUE;
}

void CDC::DescribeArea(LPCRECT, LPCTSTR, LPCTSTR) {}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* pOld = m_pFont;
    m_pFont = pFont;
    return pOld;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
    if (m_pPainter) {
        QFont font = GetCurrentFont();
        m_pPainter->setFont(font);
        m_pPainter->setPen(ToQColor(GetTextColor()));
        m_pPainter->drawText(QPoint(x, y + QFontMetrics(font).ascent()), Text(lpszString, nCount));
    }
    return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    QFontMetrics fm(GetCurrentFont());
    return CSize(fm.horizontalAdvance(Text(lpszString, nCount)), fm.height());
}
