// SPDX-License-Identifier: MIT
// The device context: the etched edges as the bitrate bar draws them, text
// placement and counts, fills and the bar's small font.
#include "CRecordingDC.h"
#include "Platform.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

TEST(CDCTest, EtchedTopEdgeIsAShadowLineWithAHighlightOneBelow) {
    CRecordingDC dc(60, 20);
    // The tick of the bar: the bottom (0) lies above the top and plays no part.
    CRect tick(18, 5, 24, 0);
    dc.DrawEdge(&tick, EDGE_ETCHED, BF_TOP);
    for (int x = 18; x < 24; ++x) {
        EXPECT_EQ(dc.PixelAt(x, 5), dc.GetShadowColor()) << x;
        EXPECT_EQ(dc.PixelAt(x, 6), dc.GetHighlightColor()) << x;
    }
    EXPECT_EQ(dc.PixelAt(17, 5), CRecordingDC::kBackground);
    EXPECT_EQ(dc.PixelAt(24, 5), CRecordingDC::kBackground);
    EXPECT_EQ(dc.PixelAt(20, 4), CRecordingDC::kBackground);
    EXPECT_EQ(dc.PixelAt(20, 7), CRecordingDC::kBackground);
}

TEST(CDCTest, EtchedRectIsAShadowFrameWithAHighlightOneInsideAndOutside) {
    CRecordingDC dc(60, 60);
    CRect frame(23, 13, 48, 38);  // the bar's frame, {nLeft-2, nTop-2, R+3, B+3}
    dc.DrawEdge(&frame, EDGE_ETCHED, BF_RECT);
    // Top-left corner: dark, then white one pixel in.
    EXPECT_EQ(dc.PixelAt(23, 13), dc.GetShadowColor());
    EXPECT_EQ(dc.PixelAt(30, 13), dc.GetShadowColor());
    EXPECT_EQ(dc.PixelAt(30, 14), dc.GetHighlightColor());
    EXPECT_EQ(dc.PixelAt(24, 30), dc.GetHighlightColor());
    // Bottom and right: white on the outer row, dark one pixel in.
    EXPECT_EQ(dc.PixelAt(30, 37), dc.GetHighlightColor());
    EXPECT_EQ(dc.PixelAt(30, 36), dc.GetShadowColor());
    EXPECT_EQ(dc.PixelAt(47, 20), dc.GetHighlightColor());
    EXPECT_EQ(dc.PixelAt(46, 20), dc.GetShadowColor());
    // Nothing inside or outside.
    EXPECT_EQ(dc.PixelAt(35, 25), CRecordingDC::kBackground);
    EXPECT_EQ(dc.PixelAt(48, 20), CRecordingDC::kBackground);
    EXPECT_EQ(dc.PixelAt(30, 38), CRecordingDC::kBackground);
}

TEST(CDCTest, FillsCoverLeftTopButNotRightBottom) {
    CRecordingDC dc(60, 60);
    CBrush navy(RGB(0, 0, 0x80));
    CRect fill(25, 28, 45, 35);
    dc.FillRect(&fill, &navy);
    EXPECT_EQ(dc.PixelAt(25, 28), RGB(0, 0, 0x80));
    EXPECT_EQ(dc.PixelAt(44, 34), RGB(0, 0, 0x80));
    EXPECT_EQ(dc.PixelAt(45, 30), CRecordingDC::kBackground);
    EXPECT_EQ(dc.PixelAt(30, 35), CRecordingDC::kBackground);
    // A rectangle of no height draws nothing.
    CRect empty(25, 35, 45, 35);
    dc.FillSolidRect(&empty, RGB(255, 0, 0));
    EXPECT_EQ(dc.PixelAt(30, 35), CRecordingDC::kBackground);
    ASSERT_EQ(dc.Ops(DrawOp::FillRect).size(), 1u);
    EXPECT_EQ(dc.Ops(DrawOp::FillRect)[0].crColor, COLORREF(0x800000));
}

TEST(CDCTest, TextOutDrawsTheCountedBytesAtTheCellsTopLeft) {
    CRecordingDC dc(100, 40);
    CFont font;
    font.CreatePointFont(8, "MS Sans Serif");
    dc.SelectObject(&font);
    CString label;
    label.Format("%.1f", 1.5 * 0.5);
    EXPECT_EQ(label, "0.8");
    CSize size = dc.GetTextExtent(label);
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(size.cy, QFontMetrics(font.GetQFont()).height());
    dc.TextOut(10, 5, "1.50", 3);
    auto texts = dc.Ops(DrawOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].nCount, 3);
    EXPECT_EQ(dc.GetTextExtent("1.50", 3), dc.GetTextExtent("1.5", 3));
    // Ink lies inside the cell that starts at 10, 5.
    bool bInk = false, bOutside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (dc.PixelAt(x, y) != CRecordingDC::kBackground) {
                bInk = true;
                if (x < 10 || y < 5 || x >= 10 + size.cx + 1 || y >= 5 + size.cy) bOutside = true;
            }
    EXPECT_TRUE(bInk);
    EXPECT_FALSE(bOutside);
}

TEST(CFontTest, TheBarsTinyRequestGetsASmallReadableSize) {
    CFont tiny, page;
    tiny.CreatePointFont(8, "MS Sans Serif");  // tenths of a point: 0.8 pt
    page.CreatePointFont(80, "MS Sans Serif");
    EXPECT_EQ(tiny.GetQFont().pixelSize(), CFont::kMinReadablePixels);
    EXPECT_EQ(page.GetQFont().pixelSize(), 11);
    EXPECT_EQ(QFontInfo(tiny.GetQFont()).family().toStdString(), "DejaVu Sans Condensed");
}
