// SPDX-License-Identifier: MIT
// A group box drawn as the templates were laid out for: an etched frame whose
// top line runs through the middle of the title, the title breaking it near
// the left. (Styles that put the title above the frame would push the frame
// down onto the controls the template places inside it.)
#pragma once

#include <QGroupBox>

class GroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override;
};
