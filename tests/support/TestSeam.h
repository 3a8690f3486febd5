// SPDX-License-Identifier: MIT
// The modal seam answered by the test: message boxes are recorded and
// answered OK, the file dialog takes queued answers, opening on the desktop
// and help are recorded.
#pragma once

#include "ModalSeam.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class TestSeam : public ModalSeam {
public:
    struct Box {
        CWnd* pOwner;
        std::string strText;
        std::string strCaption;
        UINT nType;
    };

    int MessageBox(const MessageBoxRequest& request) override;
    int FileDialog(const FileDialogRequest& request, CString& strPathName) override;
    bool OpenOnDesktop(const std::string& strAbsolutePath) override;
    void ShowHelp(CWnd* pOwner) override;

    void Reset();

    std::vector<Box> boxes;
    std::function<void(const Box&)> onBox;               // runs inside the box, before it is answered
    std::deque<std::optional<std::string>> fileAnswers;  // nullopt: Cancel
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> opened;
    std::vector<CWnd*> helpOwners;
};

// The seam the test main installed.
TestSeam& Seam();
