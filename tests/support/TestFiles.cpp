// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include "StreamBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

Bytes Hex(const char* psz) {
    const std::string str = HexBytes(psz);
    return Bytes(str.begin(), str.end());
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Repeat(unsigned char b, size_t n) { return Bytes(n, b); }

TempFile::TempFile(const Bytes& bytes) {
    char szPath[] = "/tmp/orvane-test-XXXXXX";
    int fd = mkstemp(szPath);
    EXPECT_GE(fd, 0);
    m_strPath = szPath;
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        ssize_t r = write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (r <= 0) break;
        nDone += static_cast<size_t>(r);
    }
    close(fd);
}

TempFile::~TempFile() { unlink(m_strPath.c_str()); }

void TempFile::OpenIn(CFile& file) const {
    ASSERT_TRUE(file.Open(m_strPath.c_str(), CFile::modeRead | CFile::shareDenyWrite));
}

TempFolder::TempFolder() {
    char szPath[] = "/tmp/orvane-dir-XXXXXX";
    m_strPath = mkdtemp(szPath);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_strPath, ec);
}
