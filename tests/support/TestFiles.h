// SPDX-License-Identifier: MIT
// Small files and folders written by the tests, removed when they go.
#pragma once

#include "CFile.h"

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

Bytes Hex(const char* pszHex);  // "FF FB 90 44" -> bytes (StreamBytes.h's HexBytes)
Bytes operator+(Bytes a, const Bytes& b);
Bytes Repeat(unsigned char b, size_t n);

class TempFile {
public:
    explicit TempFile(const Bytes& bytes);
    ~TempFile();
    const std::string& Path() const { return m_strPath; }
    // Opens it the way the program does; fails the test when it cannot.
    void OpenIn(CFile& file) const;

private:
    std::string m_strPath;
};

// A fresh folder under /tmp.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};
