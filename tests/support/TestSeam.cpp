// SPDX-License-Identifier: MIT
#include "TestSeam.h"

#include "WindowStyles.h"

int TestSeam::MessageBox(const MessageBoxRequest& request) {
    boxes.push_back({request.pOwner, request.strText.str(), request.strCaption.str(), request.nType});
    if (onBox) onBox(boxes.back());
    return IDOK;
}

int TestSeam::FileDialog(const FileDialogRequest& request, CString& strPathName) {
    fileRequests.push_back(request);
    std::optional<std::string> answer;
    if (!fileAnswers.empty()) {
        answer = fileAnswers.front();
        fileAnswers.pop_front();
    }
    if (!answer) return IDCANCEL;
    strPathName = CString(*answer);
    return IDOK;
}

bool TestSeam::OpenOnDesktop(const std::string& strAbsolutePath) {
    opened.push_back(strAbsolutePath);
    return true;
}

void TestSeam::ShowHelp(CWnd* pOwner) { helpOwners.push_back(pOwner); }

void TestSeam::Reset() { *this = TestSeam(); }
