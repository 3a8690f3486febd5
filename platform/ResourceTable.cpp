// SPDX-License-Identifier: MIT
#include "ResourceTable.h"

#include <QFileInfo>
#include <QImageReader>

#include <map>
#include <string>

namespace {
std::map<int, const DialogTemplate*>& Templates() {
    static std::map<int, const DialogTemplate*> table;
    return table;
}
std::map<int, std::string>& Bitmaps() {
    static std::map<int, std::string> table;
    return table;
}
}  // namespace

void RegisterDialogTemplate(const DialogTemplate& tmpl) { Templates()[tmpl.nID] = &tmpl; }

const DialogTemplate* FindDialogTemplate(int nID) {
    auto it = Templates().find(nID);
    return it == Templates().end() ? nullptr : it->second;
}

void RegisterBitmap(int nID, const char* pszQtResourcePath) { Bitmaps()[nID] = pszQtResourcePath; }

QPixmap LoadImageResource(const char* pszQtResourcePath) {
    // The name's suffix is the format. Named, and with detection off, a
    // format built into Qt (BMP, PNG) is read without first loading every
    // image plugin to ask whether it reads the file.
    const QString strPath = QString::fromUtf8(pszQtResourcePath);
    QImageReader reader(strPath, QFileInfo(strPath).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

QPixmap LoadBitmap(int nID) {
    auto it = Bitmaps().find(nID);
    if (it == Bitmaps().end()) return QPixmap();
    return LoadImageResource(it->second.c_str());
}

namespace {
// Made on first use: the program registers its resources from the
// application object's constructor, which may run before this file's
// globals are constructed.
std::string& HelpPage() {
    static std::string str;
    return str;
}
std::string& AppIcon() {
    static std::string str;
    return str;
}
}  // namespace

void SetHelpPage(const char* pszUrl) { HelpPage() = pszUrl ? pszUrl : ""; }
const char* GetHelpPage() { return HelpPage().c_str(); }
void SetApplicationIcon(const char* pszQtResourcePath) { AppIcon() = pszQtResourcePath ? pszQtResourcePath : ""; }
const char* GetApplicationIcon() { return AppIcon().c_str(); }
