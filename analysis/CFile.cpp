// SPDX-License-Identifier: MIT
#include "CFile.h"

#include "GuardedCopy.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ORVANE_CFILE_MAP_FLAGS
#define ORVANE_CFILE_MAP_FLAGS 0
#endif
#ifndef ORVANE_CFILE_BLOCK_FLAGS
#define ORVANE_CFILE_BLOCK_FLAGS 0
#endif

namespace {

// The path of the file the descriptor reads, links and ".." resolved by the
// system, with no fixed-size buffer: the name's own text can mislead (a ".."
// behind a link to a folder leads elsewhere than the text says).
std::string OpenFilePath(int fd, const char* pszName) {
    const std::string strLink = "/proc/self/fd/" + std::to_string(fd);
    std::string str(256, '\0');
    for (;;) {
        const ssize_t n = readlink(strLink.c_str(), str.data(), str.size());
        if (n < 0) break;
        if (static_cast<size_t>(n) < str.size()) {
            str.resize(static_cast<size_t>(n));
            if (!str.empty() && str[0] == '/') return str;
            break;
        }
        str.resize(str.size() * 2);
    }
    // Without /proc: the name resolved by the system.
    if (char* psz = realpath(pszName, nullptr)) {
        str = psz;
        std::free(psz);
        return str;
    }
    return pszName;
}

int Fail(CFileError* pError, int nErrno, const char* pszReason) {
    if (pError) {
        pError->nErrno = nErrno;
        pError->strReason = pszReason ? pszReason : std::strerror(nErrno);
    }
    return 0;
}

const uint64_t kPage = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));

uint64_t AtLeastFourPages(uint64_t n) { return n < 4 * kPage ? 4 * kPage : (n + kPage - 1) & ~(kPage - 1); }

// Where a refill for position nAt starts: the page boundary one page below
// nAt's page. Buffer and mapping start on a page too, so a refill's file
// offset and memory address agree modulo the page (the kernel's copy out of
// the page cache runs at less than half speed when they do not); and the
// search's steps back of 3 bytes over a refill's start stay inside it.
uint64_t RefillStart(uint64_t nAt) {
    const uint64_t nPageStart = nAt & ~(kPage - 1);
    return nPageStart >= kPage ? nPageStart - kPage : 0;
}

}  // namespace

CFile::~CFile() {
    Close();
    std::free(m_pBuf);
}

int CFile::Open(const char* pszFileName, unsigned nOpenFlags, CFileError* pError) {
    Close();
    if (pszFileName == nullptr || *pszFileName == '\0') return Fail(pError, ENOENT, nullptr);
    // O_NONBLOCK so that a FIFO without a writer cannot stall the open; it is
    // refused below anyway.
    int fd = ::open(pszFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Fail(pError, errno, nullptr);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return Fail(pError, e, nullptr);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) return Fail(pError, EISDIR, nullptr);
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
#if defined(POSIX_FADV_SEQUENTIAL) && !defined(ORVANE_CFILE_NO_FADVISE)
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    m_fd = fd;
    m_strPath = OpenFilePath(fd, pszFileName);
    // What the file holds now is read through the mapping; what it gains
    // later, through the buffer.
    m_nMapLimit = kMapWindow > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return 1;
}

void CFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock too
        m_fd = -1;
    }
    Unmap();
    UnmapBlock();
    m_nPos = m_nDataStart = m_nMapLimit = 0;
    m_nNoPrefixFrom = m_nNoPrefixTo = 0;
    m_pData = nullptr;
    m_nDataLen = 0;
    m_bMapped = false;
    m_bEof = false;
}

void CFile::Unmap() {
    if (m_pWindow != nullptr) munmap(m_pWindow, m_nWindowLen);
    m_pWindow = nullptr;
    m_nWindowLen = 0;
    if (m_bMapped) {
        m_pData = nullptr;
        m_nDataLen = 0;
        m_bMapped = false;
    }
}

bool CFile::MapWindow(uint64_t nAt) {
    Unmap();  // one window at a time keeps the resident size small
    const uint64_t nStart = RefillStart(nAt);
    const uint64_t nLen = std::min(AtLeastFourPages(kMapWindow), m_nMapLimit - nStart);
    void* p = mmap(nullptr, nLen, PROT_READ, MAP_SHARED | ORVANE_CFILE_MAP_FLAGS, m_fd, static_cast<off_t>(nStart));
    if (p == MAP_FAILED) {
        m_nMapLimit = 0;  // not mappable: read through the buffer
        return false;
    }
#ifdef ORVANE_CFILE_MAP_ADVICE
    madvise(p, nLen, ORVANE_CFILE_MAP_ADVICE);
#endif
    m_pWindow = p;
    m_nWindowLen = nLen;
    m_pData = static_cast<const unsigned char*>(p);
    m_nDataStart = nStart;
    m_nDataLen = static_cast<uint32_t>(nLen);
    m_bMapped = true;
    m_bEof = false;
    return true;
}

bool CFile::FillBuffer(uint64_t nAt) {
    Unmap();
    const uint64_t nSize = AtLeastFourPages(kBufferSize);
    if (m_pBuf == nullptr) {
        void* p = nullptr;
        if (posix_memalign(&p, kPage, nSize) != 0) return false;
        m_pBuf = static_cast<unsigned char*>(p);
    }
    m_pData = m_pBuf;
    m_nDataStart = RefillStart(nAt);
    m_nDataLen = 0;
    m_bEof = false;
    while (m_nDataLen < nSize) {
        ssize_t r =
            ::pread(m_fd, m_pBuf + m_nDataLen, nSize - m_nDataLen, static_cast<off_t>(m_nDataStart + m_nDataLen));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {  // end of file, or an error, which ends the file too
            m_bEof = true;
            break;
        }
        m_nDataLen += static_cast<uint32_t>(r);
    }
    return true;
}

uint32_t CFile::ReadThrough(void* pBuf, uint32_t nCount) {
    if (m_fd < 0) return 0;
    auto* pOut = static_cast<unsigned char*>(pBuf);
    uint32_t nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::pread(m_fd, pOut + nDone, nCount - nDone, static_cast<off_t>(m_nPos + nDone));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nDone += static_cast<uint32_t>(n);
    }
    m_nPos += nDone;
    return nDone;
}

const unsigned char* CFile::MapBlock(uint64_t nAt, uint32_t nCount) {
    if (m_fd < 0 || nCount == 0) return nullptr;
    Unmap();  // the window of View and Read: one at a time keeps the resident size small
    const uint64_t nStart = nAt & ~(kPage - 1);
    const size_t nLen = static_cast<size_t>(nAt - nStart) + nCount;
    // The new block takes the old one's place when it fits there (one call,
    // no unmapping of its own): blocks are mostly of one size.
    void* pHint = m_pBlock != nullptr && nLen <= m_nBlockLen ? m_pBlock : nullptr;
    int nFlags = MAP_SHARED | ORVANE_CFILE_BLOCK_FLAGS;
    if (pHint != nullptr) nFlags |= MAP_FIXED;
    void* p = mmap(pHint, nLen, PROT_READ, nFlags, m_fd, static_cast<off_t>(nStart));
    if (p == MAP_FAILED) {
        UnmapBlock();
        return nullptr;
    }
    if (pHint != nullptr) {
        // The tail of the old block that the new one did not cover.
        const size_t nOld = (m_nBlockLen + kPage - 1) & ~(kPage - 1), nNew = (nLen + kPage - 1) & ~(kPage - 1);
        if (nOld > nNew) munmap(static_cast<unsigned char*>(p) + nNew, nOld - nNew);
    } else {
        UnmapBlock();
    }
    m_pBlock = p;
    m_nBlockLen = nLen;
    return static_cast<const unsigned char*>(p) + (nAt - nStart);
}

void CFile::UnmapBlock() {
    if (m_pBlock != nullptr) munmap(m_pBlock, m_nBlockLen);
    m_pBlock = nullptr;
    m_nBlockLen = 0;
}

uint64_t CFile::GetLength() const {
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

uint32_t CFile::Read(void* pBuf, uint32_t nCount) {
    if (m_fd < 0) return 0;
    auto* pOut = static_cast<unsigned char*>(pBuf);
    uint32_t nDone = 0;
    while (nDone < nCount) {
        if (m_pData != nullptr && m_nPos >= m_nDataStart && m_nPos < m_nDataStart + m_nDataLen) {
            const uint32_t nAt = static_cast<uint32_t>(m_nPos - m_nDataStart);
            uint32_t nTake = m_nDataLen - nAt;
            if (nTake > nCount - nDone) nTake = nCount - nDone;
            uint32_t nGot = nTake;
            if (m_bMapped) nGot = static_cast<uint32_t>(GuardedCopy(pOut + nDone, m_pData + nAt, nTake));
            else std::memcpy(pOut + nDone, m_pData + nAt, nTake);
            nDone += nGot;
            m_nPos += nGot;
            if (nGot < nTake) {
                // The file has shrunk under the mapping. From this page on,
                // reads go through the buffer, which sees the new end.
                ViewFailed();
            }
            continue;
        }
        // The end of the file is known and the position is at or past it.
        if (m_bEof && m_nPos >= m_nDataStart + m_nDataLen) break;
        if (m_nPos < m_nMapLimit && MapWindow(m_nPos)) continue;
        if (!FillBuffer(m_nPos) || m_nDataLen == 0) break;
    }
    return nDone;
}

const unsigned char* CFile::View(uint32_t nMin, uint32_t& nLen) {
    nLen = 0;
    if (m_fd < 0) return nullptr;
    const bool bInside = m_pData != nullptr && m_nPos >= m_nDataStart && m_nPos < m_nDataStart + m_nDataLen;
    if (!bInside || m_nDataStart + m_nDataLen - m_nPos < nMin) {
        if (m_bEof && m_nPos + nMin > m_nDataStart + m_nDataLen) return nullptr;
        if (!(m_nPos < m_nMapLimit && MapWindow(m_nPos)) && !FillBuffer(m_nPos)) return nullptr;
        if (m_nPos < m_nDataStart || m_nDataStart + m_nDataLen < m_nPos + nMin) return nullptr;
    }
    nLen = static_cast<uint32_t>(m_nDataStart + m_nDataLen - m_nPos);
    return m_pData + (m_nPos - m_nDataStart);
}

void CFile::ViewFailed() {
    // The file has shrunk under the mapping. From this page on, reads go
    // through the buffer, which sees the new end.
    m_nMapLimit = std::min(m_nMapLimit, m_nPos & ~(kPage - 1));
    m_nNoPrefixFrom = m_nNoPrefixTo = 0;
    Unmap();
}

void CFile::NoteNoPrefixBefore(uint32_t nBytes) {
    if (nBytes == 0 || nBytes > m_nPos) return;
    const uint64_t nFrom = m_nPos - nBytes;
    if (nFrom >= m_nNoPrefixFrom && nFrom <= m_nNoPrefixTo && m_nNoPrefixTo > m_nNoPrefixFrom) {
        m_nNoPrefixTo = std::max(m_nNoPrefixTo, m_nPos);
    } else {
        m_nNoPrefixFrom = nFrom;
        m_nNoPrefixTo = m_nPos;
    }
}

void CFile::PassNoPrefixStretch() {
    if (m_nPos >= m_nNoPrefixFrom && m_nPos < m_nNoPrefixTo) m_nPos = m_nNoPrefixTo;
}

uint64_t CFile::Seek(int64_t lOff, unsigned nFrom) {
    m_nPos = MovedPosition(m_nPos, lOff, nFrom);
    return GetPosition();
}
