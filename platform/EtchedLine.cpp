// SPDX-License-Identifier: MIT
#include "EtchedLine.h"

#include "CDC.h"

#include <QPainter>

void EtchedLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(0, 0, width(), 1, palette().color(QPalette::Dark));
    p.fillRect(0, 1, width(), 1, palette().color(QPalette::Light));
}
