// SPDX-License-Identifier: MIT
// The static of a grey frame: a one-pixel rectangle in the palette's mid
// colour, inside a sunken one-pixel edge (dark and light) when the template
// asks for a static edge.
#pragma once

#include <QWidget>

class GreyFrame : public QWidget {
public:
    GreyFrame(bool bStaticEdge, QWidget* pParent) : QWidget(pParent), m_bStaticEdge(bStaticEdge) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_bStaticEdge;
};
