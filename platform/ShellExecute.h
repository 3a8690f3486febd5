// SPDX-License-Identifier: MIT
// Handing a file to the desktop, which opens it with the application
// registered for its type. Only the verb "open" exists. The name goes to the
// desktop as a file URL of its absolute form: no shell and no option parsing
// ever see it.
#pragma once

#include "PlatformTypes.h"

#include <string>

class CWnd;

constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

// Above 32 on success. A relative name is taken from lpDirectory, or from the
// current directory when that is empty; parameters are not supported.
INT_PTR ShellExecute(CWnd* pWnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR lpDirectory,
                     int nShowCmd);

// The absolute form of a name, against the directory (the current one when empty).
std::string AbsoluteFileName(const std::string& strName, const std::string& strDirectory);
