// SPDX-License-Identifier: MIT
#include "ShellExecute.h"

#include "ModalSeam.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

std::string AbsoluteFileName(const std::string& strName, const std::string& strDirectory) {
    if (!strName.empty() && strName[0] == '/') return strName;
    std::string dir = strDirectory;
    if (dir.empty()) {
        std::vector<char> buf(4096);
        while (!getcwd(buf.data(), buf.size())) {
            if (errno != ERANGE) return strName;
            buf.resize(buf.size() * 2);
        }
        dir = buf.data();
    }
    if (dir.back() != '/') dir += '/';
    return dir + strName;
}

INT_PTR ShellExecute(CWnd*, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR lpDirectory, int) {
    if (lpOperation && std::strcmp(lpOperation, "open") != 0) return SE_ERR_NOASSOC;
    if (lpParameters && *lpParameters) return SE_ERR_NOASSOC;
    if (!lpFile || !*lpFile) return SE_ERR_FNF;
    std::string path = AbsoluteFileName(lpFile, lpDirectory ? lpDirectory : "");
    return GetModalSeam().OpenOnDesktop(path) ? 42 : SE_ERR_NOASSOC;
}
