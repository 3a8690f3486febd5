// SPDX-License-Identifier: MIT
#include "GroupBox.h"

#include <QPainter>

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFontMetrics fm(font());
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    int top = fm.height() / 2;
    QRect r(0, top, width(), height() - top);
    // Etched: a dark rectangle with a light one a pixel below and right.
    p.setPen(dark);
    p.drawRect(r.left(), r.top(), r.width() - 2, r.height() - 2);
    p.setPen(light);
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (title().isEmpty()) return;
    QString text = title();
    int x = fm.averageCharWidth() + 2;
    QRect textRect(x, 0, fm.horizontalAdvance(text) + 4, fm.height());
    p.fillRect(textRect, palette().color(backgroundRole()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text);
}
