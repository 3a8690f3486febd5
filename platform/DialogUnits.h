// SPDX-License-Identifier: MIT
// Dialog units to pixels. The base units come from the dialog's font: x is
// the average width of A-Z a-z, rounded ((width of the 52 letters / 26 + 1) / 2),
// y the font's height. A horizontal unit is a quarter of the base x, a
// vertical one an eighth of the base y. Rectangles map their corners, so
// neighbouring controls stay flush.
#pragma once

#include <QFont>
#include <QRect>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int nBaseX, int nBaseY) : m_nBaseX(nBaseX), m_nBaseY(nBaseY) {}

    int BaseX() const { return m_nBaseX; }
    int BaseY() const { return m_nBaseY; }
    int X(int dlu) const { return (dlu * m_nBaseX + 2) / 4; }
    int Y(int dlu) const { return (dlu * m_nBaseY + 4) / 8; }
    QRect Map(int x, int y, int cx, int cy) const;

private:
    int m_nBaseX;
    int m_nBaseY;
};
