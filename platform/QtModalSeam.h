// SPDX-License-Identifier: MIT
// The desktop's side of the modal seam: Qt's message box and file dialog,
// QDesktopServices for opening files, and a help window of our own.
#pragma once

#include "ModalSeam.h"

class QUrl;

class QtModalSeam : public ModalSeam {
public:
    int MessageBox(const MessageBoxRequest& request) override;
    int FileDialog(const FileDialogRequest& request, CString& strPathName) override;
    bool OpenOnDesktop(const std::string& strAbsolutePath) override;
    void ShowHelp(CWnd* pOwner) override;
};

// The file URL of an absolute name, built from its bytes: every byte other
// than an unreserved character or '/' is percent-encoded, so blanks, quotes,
// ';', '$', '#', '%' and bytes that are not UTF-8 reach the desktop unchanged.
QUrl FileUrlFromPath(const std::string& strAbsolutePath);
