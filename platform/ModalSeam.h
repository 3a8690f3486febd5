// SPDX-License-Identifier: MIT
// The one seam for everything that waits for the user or leaves the program:
// message boxes, the file dialog, opening a file on the desktop and the help
// window. The desktop's implementation is QtModalSeam; tests install their own
// and answer.
#pragma once

#include "CString.h"
#include "PlatformTypes.h"

#include <QStringList>

#include <string>

class CWnd;

struct MessageBoxRequest {
    CWnd* pOwner;  // null: no owner
    CString strText;
    CString strCaption;
    UINT nType;  // MB_OK, ... with an MB_ICON... value or none
};

struct FileDialogRequest {
    CWnd* pOwner;
    BOOL bOpenFileDialog;
    DWORD dwFlags;            // OFN_FILEMUSTEXIST: existing files only
    QStringList nameFilters;  // Qt's form: "MPEG files (*.mp* *.dat *.vbs)"
    CString strDefExt;
    CString strFileName;
};

class ModalSeam {
public:
    virtual ~ModalSeam() = default;
    // Returns the id of the button pressed (IDOK, ...).
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // IDOK with the chosen path (bytes as the file system takes them) or IDCANCEL.
    virtual int FileDialog(const FileDialogRequest& request, CString& strPathName) = 0;
    // Hands an absolute file name to the desktop; false when that failed.
    virtual bool OpenOnDesktop(const std::string& strAbsolutePath) = 0;
    virtual void ShowHelp(CWnd* pOwner) = 0;
};

ModalSeam& GetModalSeam();
// Installs a seam (null: the desktop's again); returns the one it replaces.
ModalSeam* SetModalSeam(ModalSeam* pSeam);
