// SPDX-License-Identifier: MIT
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {
// The last font measured, at the screen's resolution then, in the
// application that measured it: a sheet's pages share one font, and each
// page's size and controls map from it, while measuring the 52 letters lays
// the text out again every time.
struct LastMeasured {
    QPointer<QGuiApplication> pApp;  // whose font changes it follows
    bool bValid = false;
    QFont font;
    qreal dDpi = 0;
    int nBaseX = 0;
    int nBaseY = 0;
};

LastMeasured& Last() {
    static LastMeasured s_last;
    return s_last;
}

// Text is measured at the primary screen's logical resolution.
qreal MeasuringDpi() {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->logicalDotsPerInchY() : 0;
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    LastMeasured& last = Last();
    const qreal dDpi = MeasuringDpi();
    if (qGuiApp && last.pApp == qGuiApp && last.bValid && last.dDpi == dDpi && last.font == font) {
        m_nBaseX = last.nBaseX;
        m_nBaseY = last.nBaseY;
        return;
    }
    QFontMetrics fm(font);
    int nWidth = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = (nWidth / 26 + 1) / 2;
    m_nBaseY = fm.height();
    if (!qGuiApp) return;
    if (last.pApp != qGuiApp) {
        // Fonts added or taken away may resolve the same font to another face.
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { Last().bValid = false; });
    }
    last = {qGuiApp, true, font, dDpi, m_nBaseX, m_nBaseY};
}

QRect DialogUnits::Map(int x, int y, int cx, int cy) const {
    int l = X(x), t = Y(y);
    int r = X(x + cx), b = Y(y + cy);
    return QRect(l, t, r - l, b - t);
}
