// SPDX-License-Identifier: MIT
// A device context for tests: it records every drawing call with its
// coordinates and also paints into an image, so both the calls and the
// pixels can be checked.
#pragma once

#include "CDC.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

struct DrawOp {
    enum Kind { FillSolidRect, FillRect, DrawEdge, SelectFont, TextOut };
    Kind kind = FillSolidRect;
    CRect rect;  // fills and edges
    COLORREF crColor = 0;
    UINT nEdge = 0, nFlags = 0;
    int x = 0, y = 0;     // text
    std::string strText;  // text as passed (all of it)
    int nCount = 0;
    int nFontPixels = 0;  // the font's pixel size at SelectFont and TextOut
};

class CRecordingDC : public CDC {
public:
    // The image starts in the dialog grey.
    explicit CRecordingDC(int cx = 315, int cy = 250);
    ~CRecordingDC() override;

    void FillSolidRect(LPCRECT lpRect, COLORREF crColor) override;
    using CDC::FillSolidRect;
    int FillRect(LPCRECT lpRect, CBrush* pBrush) override;
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) override;
    CFont* SelectObject(CFont* pFont) override;
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) override;
    using CDC::TextOut;

    const std::vector<DrawOp>& Ops() const { return m_ops; }
    std::vector<DrawOp> Ops(DrawOp::Kind kind) const;
    const QImage& Image() const { return m_image; }
    COLORREF PixelAt(int x, int y) const;

    static constexpr COLORREF kBackground = RGB(239, 239, 239);

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::vector<DrawOp> m_ops;
};
