#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

Bytes Hex(const char* psz) {
    Bytes v;
    while (*psz) {
        if (*psz == ' ') { ++psz; continue; }
        v.push_back(static_cast<unsigned char>(std::strtoul(std::string(psz, 2).c_str(), nullptr, 16)));
        psz += 2;
    }
    return v;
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

TempDir::TempDir() {
    char szPath[] = "/tmp/orvane-dir-XXXXXX";
    m_strPath = mkdtemp(szPath);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_strPath, ec);
}
