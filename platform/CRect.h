// SPDX-License-Identifier: MIT
// Points, sizes and rectangles in pixels. A rectangle's right and bottom edges
// lie outside it.
#pragma once

struct POINT {
    long x = 0, y = 0;
};
struct SIZE {
    long cx = 0, cy = 0;
};
struct RECT {
    long left = 0, top = 0, right = 0, bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct CPoint : POINT {
    CPoint() = default;
    CPoint(long nx, long ny) {
        x = nx;
        y = ny;
    }
};

struct CSize : SIZE {
    CSize() = default;
    CSize(long ncx, long ncy) {
        cx = ncx;
        cy = ncy;
    }
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

inline void OffsetRect(LPRECT pRect, int dx, int dy) {
    pRect->left += dx;
    pRect->right += dx;
    pRect->top += dy;
    pRect->bottom += dy;
}

struct CRect : RECT {
    CRect() = default;
    CRect(long l, long t, long r, long b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r) : RECT(r) {}

    long Width() const { return right - left; }
    long Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { ::OffsetRect(this, int(p.x), int(p.y)); }
    void SetRect(long l, long t, long r, long b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CPoint TopLeft() const { return CPoint(left, top); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
