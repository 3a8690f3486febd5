// SPDX-License-Identifier: MIT
#include "CFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AbsolutePath(const char* pszName) {
    // Normalise without resolving links: the path the user named, made absolute.
    std::string strIn = pszName;
    if (strIn.empty() || strIn[0] != '/') {
        char szCwd[PATH_MAX];
        if (getcwd(szCwd, sizeof szCwd) != nullptr)
            strIn = std::string(szCwd) + "/" + strIn;
    }
    std::string strOut;
    size_t i = 0;
    while (i < strIn.size()) {
        while (i < strIn.size() && strIn[i] == '/') ++i;
        size_t j = strIn.find('/', i);
        if (j == std::string::npos) j = strIn.size();
        std::string strPart = strIn.substr(i, j - i);
        i = j;
        if (strPart.empty() || strPart == ".") continue;
        if (strPart == "..") {
            size_t k = strOut.rfind('/');
            strOut.erase(k == std::string::npos ? 0 : k);
            continue;
        }
        strOut += "/" + strPart;
    }
    return strOut.empty() ? "/" : strOut;
}

int Fail(CFileError* pError, int nErrno, const char* pszReason) {
    if (pError) {
        pError->nErrno = nErrno;
        pError->strReason = pszReason ? pszReason : std::strerror(nErrno);
    }
    return 0;
}

} // namespace

CFile::~CFile() {
    Close();
    std::free(m_pBuf);
}

int CFile::Open(const char* pszFileName, unsigned nOpenFlags, CFileError* pError) {
    Close();
    if (pszFileName == nullptr || *pszFileName == '\0')
        return Fail(pError, ENOENT, nullptr);
    // O_NONBLOCK so that a FIFO without a writer cannot stall the open; it is
    // refused below anyway.
    int fd = ::open(pszFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Fail(pError, errno, nullptr);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return Fail(pError, e, nullptr);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return Fail(pError, EISDIR, nullptr);
        return Fail(pError, EINVAL, "not a regular file");
    }
    if (nOpenFlags & shareDenyWrite) {
        if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
            int e = errno;
            ::close(fd);
            return Fail(pError, e, e == EWOULDBLOCK ? "locked by another process" : nullptr);
        }
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    if (m_pBuf == nullptr) {
        m_pBuf = static_cast<unsigned char*>(std::malloc(kBufferSize));
        if (m_pBuf == nullptr) {
            ::close(fd);
            return Fail(pError, ENOMEM, nullptr);
        }
    }
    m_fd = fd;
    m_strPath = AbsolutePath(pszFileName);
    m_nPos = m_nBufStart = 0;
    m_nBufLen = 0;
    m_bEof = false;
    return 1;
}

void CFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock too
        m_fd = -1;
    }
    m_nPos = m_nBufStart = 0;
    m_nBufLen = 0;
    m_bEof = false;
}

uint32_t CFile::Read(void* pBuf, uint32_t nCount) {
    if (m_fd < 0) return 0;
    auto* pOut = static_cast<unsigned char*>(pBuf);
    uint32_t nDone = 0;
    while (nDone < nCount) {
        if (m_nPos >= m_nBufStart && m_nPos < m_nBufStart + m_nBufLen) {
            uint32_t nAt = static_cast<uint32_t>(m_nPos - m_nBufStart);
            uint32_t nTake = m_nBufLen - nAt;
            if (nTake > nCount - nDone) nTake = nCount - nDone;
            std::memcpy(pOut + nDone, m_pBuf + nAt, nTake);
            nDone += nTake;
            m_nPos += nTake;
            continue;
        }
        // The end of the file is known and the position is at or past it.
        if (m_bEof && m_nPos >= m_nBufStart + m_nBufLen) break;
        // Refill the buffer at the current position.
        m_nBufStart = m_nPos;
        m_nBufLen = 0;
        m_bEof = false;
        while (m_nBufLen < kBufferSize) {
            ssize_t r = ::pread(m_fd, m_pBuf + m_nBufLen, kBufferSize - m_nBufLen,
                                static_cast<off_t>(m_nBufStart + m_nBufLen));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {  // end of file, or an error, which ends the file too
                m_bEof = true;
                break;
            }
            m_nBufLen += static_cast<uint32_t>(r);
        }
        if (m_nBufLen == 0) break;
    }
    return nDone;
}

uint64_t CFile::Seek(int64_t lOff, unsigned nFrom) {
    if (nFrom == begin) {
        m_nPos = lOff < 0 ? 0 : static_cast<uint64_t>(lOff);
    } else if (lOff < 0) {
        const uint64_t nBack = static_cast<uint64_t>(-(lOff + 1)) + 1;  // no overflow at INT64_MIN
        m_nPos = nBack > m_nPos ? 0 : m_nPos - nBack;
    } else {
        m_nPos += static_cast<uint64_t>(lOff);
    }
    return GetPosition();
}
