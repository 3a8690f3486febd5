// SPDX-License-Identifier: MIT
// A device context: the drawing calls of a paint handler over a QPainter.
// Coordinates are pixels, origin at the top left of the window's client area.
// Without a painter (a window that is not painting) it draws nothing but
// still measures text.
#pragma once

#include "CObject.h"
#include "CRect.h"
#include "CString.h"
#include "PlatformTypes.h"

#include <QFont>
#include <QPalette>

class CBrush;
class CFont;
class QPainter;

class CDC : public CObject {
public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    virtual void FillSolidRect(LPCRECT lpRect, COLORREF crColor);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor);
    virtual int FillRect(LPCRECT lpRect, CBrush* pBrush);
    // EDGE_ETCHED with BF_RECT draws the etched frame; with BF_TOP alone an
    // etched line along the top row from left to right (the bottom is not
    // looked at): the shadow colour, and the highlight one pixel below.
    virtual BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    // Returns the font selected before (null for the window's own font).
    virtual CFont* SelectObject(CFont* pFont);
    // Draws the first nCount bytes of the text with its cell's top left at x, y.
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    virtual CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }

    QFont GetCurrentFont() const;

    // Tells screen readers what the picture drawn in the rectangle shows
    // (a bar's value and scale). Only a window's paint context passes it on.
    virtual void DescribeArea(LPCRECT lpRect, LPCTSTR lpszName, LPCTSTR lpszDescription);

    // The 3D colours and the text colour come from the window's palette, as
    // the user's colour scheme gives them: shadow is its dark role,
    // highlight its light role, text its window text.
    COLORREF GetShadowColor() const;
    COLORREF GetHighlightColor() const;
    COLORREF GetTextColor() const;
    // A graph's fill: the palette's selection colour, which stands out on
    // the window in light and dark schemes alike.
    COLORREF GetAccentColor() const;

protected:
    void AttachPainter(QPainter* pPainter, const QFont& windowFont, const QPalette& palette);
    static QString Text(LPCTSTR lpszString, int nCount);

    QPainter* m_pPainter = nullptr;
    QFont m_windowFont;
    QPalette m_palette;
    CFont* m_pFont = nullptr;
};
