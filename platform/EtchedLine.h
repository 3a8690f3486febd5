// SPDX-License-Identifier: MIT
// The static of an etched horizontal line: the palette's dark along its top
// row and its light one row below, as DrawEdge draws an etched top edge.
#pragma once

#include <QWidget>

class EtchedLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};
