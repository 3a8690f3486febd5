// SPDX-License-Identifier: MIT
// The start-up benchmark's baseline (bench/startup.sh): a Qt Widgets program
// that shows an empty modal dialog. With --tab the dialog holds the least a
// property sheet shows: a tab widget with one page holding a label, and an OK
// button. With ORVANE_EXIT_AFTER_FIRST_PAINT=1 it closes the dialog once its
// first paint is over, through the same hook as the sheet.
#include "FirstPaintExit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    if (argc > 1 && std::strcmp(argv[1], "--tab") == 0) {
        auto* layout = new QVBoxLayout(&dialog);
        auto* tabs = new QTabWidget(&dialog);
        tabs->addTab(new QLabel(QStringLiteral("A line of text on the page.")), QStringLiteral("Page"));
        layout->addWidget(tabs);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(ok);
    }
    if (ExitAfterFirstPaintRequested()) CloseAfterFirstPaint(&dialog);
    dialog.exec();
    return 0;
}
