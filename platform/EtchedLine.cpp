// SPDX-License-Identifier: MIT
#include "EtchedLine.h"

#include "CDC.h"

#include <QPainter>

void EtchedLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
    p.fillRect(0, 1, width(), 1, Qt::white);
}
