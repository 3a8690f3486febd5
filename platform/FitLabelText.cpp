// SPDX-License-Identifier: MIT
#include "FitLabelText.h"

#include <QFontMetricsF>
#include <QLabel>

void FitLabelText(QLabel* pLabel) {
    QFont font = pLabel->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QStringList lines = pLabel->text().split(QLatin1Char('\n'));
    auto fits = [&](const QFont& f) {
        QFontMetricsF fm(f);
        for (const QString& line : lines)
            if (fm.horizontalAdvance(line) > pLabel->width()) return false;
        return true;
    };
    // Tighter letter spacing, a tenth of a pixel at a time, up to one pixel.
    for (int tenths = 1; tenths <= 10 && !fits(font); ++tenths)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.1 * tenths);
    if (font != pLabel->font()) pLabel->setFont(font);
}
