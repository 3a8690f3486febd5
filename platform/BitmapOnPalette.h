// SPDX-License-Identifier: MIT
// A bitmap drawn on a light background (the colour of its first pixel), shown
// on whatever window colour the palette gives: the background becomes
// transparent, the anti-aliased edges blend into the real window colour
// instead of leaving a fringe of the old one, and an ink that was readable
// on the old background (4.5:1 or more) is lightened or darkened toward the
// palette's window text until it is readable on the new one.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPalette>

QImage BitmapOnPalette(const QImage& image, const QPalette& palette);

// An sRGB channel's value, 0 to 255, in linear light: v / 12.92 up to
// v = 0.04045, else ((v + 0.055) / 1.055) to the power 2.4, of v = value / 255.
double LinearChannel(int nValue);

// The contrast ratio of two colours by their relative luminance (1 to 21).
double ContrastRatio(QColor a, QColor b);

// A bitmap static: drawn anew from its bitmap whenever the palette changes.
class BitmapLabel : public QLabel {
public:
    BitmapLabel(const QImage& image, QWidget* pParent);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void Render();
    QImage m_image;
};
