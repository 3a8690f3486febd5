// SPDX-License-Identifier: MIT
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

BOOL CopyTextToClipboard(const std::string& strUtf8) {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard) return FALSE;
    pClipboard->setText(QString::fromUtf8(strUtf8.data(), qsizetype(strUtf8.size())));
    return TRUE;
}
