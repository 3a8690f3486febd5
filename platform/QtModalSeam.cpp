// SPDX-License-Identifier: MIT
#include "QtModalSeam.h"

#include "CWnd.h"
#include "ResourceTable.h"
#include "WindowStyles.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

static QWidget* OwnerWidget(CWnd* pOwner) { return pOwner ? pOwner->GetWidget() : nullptr; }

int QtModalSeam::MessageBox(const MessageBoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.nType & MB_ICONMASK) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (request.nType & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: break;
    }
    QMessageBox box(icon, request.strCaption.ToQString(), request.strText.ToQString(), buttons,
                    OwnerWidget(request.pOwner));
    // Captions and texts can hold file names and file bytes: never markup.
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

int QtModalSeam::FileDialog(const FileDialogRequest& request, CString& strPathName) {
    QFileDialog dialog(OwnerWidget(request.pOwner));
    dialog.setAcceptMode(request.bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode((request.dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(request.nameFilters);
    if (!request.nameFilters.isEmpty()) dialog.selectNameFilter(request.nameFilters.front());
    if (!request.strDefExt.IsEmpty()) dialog.setDefaultSuffix(request.strDefExt.ToQString());
    if (!request.strFileName.IsEmpty()) dialog.selectFile(request.strFileName.ToQString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        strPathName.Empty();
        return IDCANCEL;
    }
    strPathName = CString(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
    return IDOK;
}

QUrl FileUrlFromPath(const std::string& strAbsolutePath) {
    QByteArray path(strAbsolutePath.data(), qsizetype(strAbsolutePath.size()));
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

bool QtModalSeam::OpenOnDesktop(const std::string& strAbsolutePath) {
    return QDesktopServices::openUrl(FileUrlFromPath(strAbsolutePath));
}

void QtModalSeam::ShowHelp(CWnd* pOwner) {
    QDialog dialog(OwnerWidget(pOwner));
    dialog.setWindowTitle(QStringLiteral("Orvane Help"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* browser = new QTextBrowser(&dialog);
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl(QString::fromUtf8(GetHelpPage())));
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(560, 600);
    dialog.exec();
}
