// SPDX-License-Identifier: MIT
#include "GreyFrame.h"

#include <QPainter>

void GreyFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (m_bStaticEdge) {
        const QColor dark(128, 128, 128);
        p.fillRect(r.left(), r.top(), r.width(), 1, dark);
        p.fillRect(r.left(), r.top(), 1, r.height(), dark);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, Qt::white);
        p.fillRect(r.right(), r.top(), 1, r.height(), Qt::white);
        r.adjust(1, 1, -1, -1);
    }
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
