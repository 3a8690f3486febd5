// SPDX-License-Identifier: MIT
#include "GreyFrame.h"

#include <QPainter>

void GreyFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (m_bStaticEdge) {
        const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
        p.fillRect(r.left(), r.top(), r.width(), 1, dark);
        p.fillRect(r.left(), r.top(), 1, r.height(), dark);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, light);
        p.fillRect(r.right(), r.top(), 1, r.height(), light);
        r.adjust(1, 1, -1, -1);
    }
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
