// SPDX-License-Identifier: MIT
#include "DialogUnits.h"

#include <QFontMetrics>

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics fm(font);
    int nWidth = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = (nWidth / 26 + 1) / 2;
    m_nBaseY = fm.height();
}

QRect DialogUnits::Map(int x, int y, int cx, int cy) const {
    int l = X(x), t = Y(y);
    int r = X(x + cx), b = Y(y + cy);
    return QRect(l, t, r - l, b - t);
}
