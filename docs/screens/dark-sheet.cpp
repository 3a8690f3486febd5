// SPDX-License-Identifier: MIT
// The program under Qt's Fusion style with a dark palette, for the
// screenshots of docs/screens: the same application object and sheet, a
// main of its own that sets the look before the sheet is made.
#include "CWinApp.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(238, 238, 238));
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    p.setColor(QPalette::Text, QColor(238, 238, 238));
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    return p;
}
}  // namespace

int main(int argc, char** argv) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return 1;
    pApp->SetCommandLine(argc, argv);
    int nQtArgc = 1;
    QApplication app(nQtArgc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    QApplication::setApplicationName(QString::fromUtf8(pApp->m_pszAppName));
    pApp->InitInstance();
    return 0;
}
