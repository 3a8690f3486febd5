// SPDX-License-Identifier: MIT
#include "CFile.h"

#include "GuardedCopy.h"
#include "ThreadTime.h"
#include "Processors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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

const uint64_t kAlign = std::max<uint64_t>(kPage, (ORVANE_CFILE_MAP_ALIGN + kPage - 1) & ~(kPage - 1));

// Maps nLen bytes of the file from nStart (a multiple of kAlign when bAlign)
// read-only; null when that fails. With bAlign the address is a multiple of
// kAlign too, so that every aligned stretch of the file in a large folio can
// be mapped by one entry: the system places file mappings so on its own
// where it can, and otherwise the mapping is placed again, inside a larger
// reservation.
void* MapFileRange(int fd, uint64_t nStart, size_t nLen, bool bAlign) {
    void* p = mmap(nullptr, nLen, PROT_READ, MAP_SHARED | ORVANE_CFILE_MAP_FLAGS, fd, static_cast<off_t>(nStart));
    if (p == MAP_FAILED) return nullptr;
    if (bAlign && kAlign > kPage && nLen >= kAlign && (reinterpret_cast<uintptr_t>(p) & (kAlign - 1)) != 0) {
        munmap(p, nLen);
        void* pSpace = mmap(nullptr, nLen + kAlign, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (pSpace == MAP_FAILED) return nullptr;
        const auto nSpace = reinterpret_cast<uintptr_t>(pSpace);
        const uintptr_t nAt = (nSpace + kAlign - 1) & ~(kAlign - 1);
        p = mmap(reinterpret_cast<void*>(nAt), nLen, PROT_READ, MAP_SHARED | MAP_FIXED | ORVANE_CFILE_MAP_FLAGS, fd,
                 static_cast<off_t>(nStart));
        if (p == MAP_FAILED) {
            munmap(pSpace, nLen + kAlign);
            return nullptr;
        }
        const uintptr_t nEnd = nAt + ((nLen + kPage - 1) & ~(kPage - 1)), nSpaceEnd = nSpace + nLen + kAlign;
        if (nAt > nSpace) munmap(pSpace, nAt - nSpace);
        if (nSpaceEnd > nEnd) munmap(reinterpret_cast<void*>(nEnd), nSpaceEnd - nEnd);
    }
#ifdef ORVANE_CFILE_MAP_ADVICE
    madvise(p, nLen, ORVANE_CFILE_MAP_ADVICE);
#endif
    return p;
}

// Sets up the page-table entries of the mapping at p. One read a 64 KiB has
// the system map the whole stretch around it that the page cache holds (its
// fault-around), for less than MADV_POPULATE_READ takes, which looks up each
// page again once it is mapped. Under the guard: a page past a file's new end
// ends it.
struct Touch {
    const volatile unsigned char* p;
    size_t n;
    static void Run(void* pContext) {
        const auto* t = static_cast<const Touch*>(pContext);
        for (size_t i = 0; i < t->n; i += 64 * 1024) (void)t->p[i];
    }
};

bool Populate(const void* p, size_t nLen) {
    Touch touch{static_cast<const volatile unsigned char*>(p), nLen};
    return GuardedRun(p, nLen, Touch::Run, &touch);
}

// Of a block mapped ahead, the stretch populated: from this many bytes before
// the end of the block before it, this many bytes.
#ifndef ORVANE_CFILE_BLOCK_TOUCH
#define ORVANE_CFILE_BLOCK_TOUCH (512 * 1024)
#endif
constexpr uint64_t kBlockTouchBefore = 64 * 1024;
constexpr size_t kBlockTouch = ORVANE_CFILE_BLOCK_TOUCH;

// Whether the page cache holds every page of the mapping at p.
[[maybe_unused]] bool InPageCache(const void* p, size_t nLen) {
    const auto nFrom = reinterpret_cast<uintptr_t>(p) & ~(kPage - 1);
    const size_t nPages = (reinterpret_cast<uintptr_t>(p) + nLen - nFrom + kPage - 1) / kPage;
    std::vector<unsigned char> v(nPages);
    if (mincore(reinterpret_cast<void*>(nFrom), nPages * kPage, v.data()) != 0) return false;
    return std::all_of(v.begin(), v.end(), [](unsigned char c) { return (c & 1) != 0; });
}

// Faults that cost more than this a MiB of a window make the reader on one
// processor read the rest of the file through the buffer. Measured: 45 to
// 70 us a MiB where the file lies in 4 KiB folios, and the buffer then 25 %
// faster; 30 to 45 us in a mix of folios of 4 KiB to 2 MiB, the mapping then
// up to 4 % faster; 3 to 7 us in 2 MiB folios, the mapping twice as fast.
constexpr uint64_t kCostlyFaultsPerMiB = 40000;
constexpr unsigned kProbes = 2;  // windows timed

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

// The map-ahead thread. It holds one request at a time, a range of the file
// to map and of that mapping to populate, until the reader takes its mapping
// or asks for another. The reader unmaps what it is done with itself: for
// the search that shares the system's work between the two threads about
// evenly (and an unmapping takes the address space's lock, which page
// faults do not); for the blocks, it keeps the resident size down.
class CFile::MapAhead {
public:
    explicit MapAhead(int fd) : m_fd(fd), m_thread([this] { Run(); }) {}
    MapAhead(const MapAhead&) = delete;
    MapAhead& operator=(const MapAhead&) = delete;
    ~MapAhead() {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            DropLocked(lock);
            m_bStop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // Maps [nStart, nStart + nLen) ahead and populates the nTouch bytes
    // from nTouchFrom of it, in place of an earlier request.
    void Ask(uint64_t nStart, size_t nLen, size_t nTouchFrom, size_t nTouch) {
        std::unique_lock<std::mutex> lock(m_mutex);
        DropLocked(lock);
        m_nStart = nStart;
        m_nLen = nLen;
        m_nTouchFrom = std::min(nTouchFrom, nLen);
        m_nTouch = std::min(nTouch, nLen - m_nTouchFrom);
        m_state = State::asked;
        lock.unlock();
        m_wake.notify_one();
    }

    // The request's mapping when it covers [nFrom, nTo) of the file, its
    // start in nStart and length in nLen; null (the request dropped) when it
    // does not, or when it could not be mapped.
    void* Take(uint64_t nFrom, uint64_t nTo, uint64_t& nStart, size_t& nLen) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_state == State::none) return nullptr;
        if (nFrom < m_nStart || nTo > m_nStart + m_nLen) {
            DropLocked(lock);
            return nullptr;
        }
        m_done.wait(lock, [this] { return m_state == State::ready; });
        void* p = m_p;
        nStart = m_nStart;
        nLen = m_nLen;
        m_p = nullptr;
        m_state = State::none;
        return p;
    }

    void Drop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        DropLocked(lock);
    }

private:
    enum class State { none, asked, mapping, ready };

    // A request being mapped is let finish, then unmapped; one not yet
    // begun is forgotten.
    void DropLocked(std::unique_lock<std::mutex>& lock) {
        if (m_state == State::mapping) m_done.wait(lock, [this] { return m_state == State::ready; });
        if (m_state == State::ready && m_p != nullptr) munmap(m_p, m_nLen);
        m_p = nullptr;
        m_state = State::none;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bStop || m_state == State::asked; });
            if (m_bStop) return;
            m_state = State::mapping;
            const uint64_t nStart = m_nStart;
            const size_t nLen = m_nLen, nTouchFrom = m_nTouchFrom, nTouch = m_nTouch;
            lock.unlock();
            void* p = MapFileRange(m_fd, nStart, nLen, nLen >= kAlign && nStart % kAlign == 0);
            if (p != nullptr) Populate(static_cast<unsigned char*>(p) + nTouchFrom, nTouch);
            lock.lock();
            m_p = p;
            m_state = State::ready;
            m_done.notify_all();
        }
    }

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // for the thread: a request, or the end
    std::condition_variable m_done;  // for the reader: the request is mapped
    State m_state = State::none;
    uint64_t m_nStart = 0;
    size_t m_nLen = 0, m_nTouchFrom = 0, m_nTouch = 0;
    void* m_p = nullptr;  // the request's mapping once ready
    bool m_bStop = false;
    std::thread m_thread;  // last: it starts once the rest is set up
};

CFile::CFile() = default;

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
    Unmap();
    UnmapBlock();
    m_pAhead.reset();  // before the descriptor it maps goes
    m_bNoMapAhead = m_bBlockProbed = m_bRefuseBlocks = false;
    m_nProbes = 0;
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock too
        m_fd = -1;
    }
    m_nPos = m_nDataStart = m_nMapLimit = m_nWindowEnd = m_nBlockEnd = 0;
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

void CFile::StartMapAhead() {
    if (m_pAhead || m_bNoMapAhead) return;
    if (MoreThanOneProcessor()) m_pAhead = std::make_unique<MapAhead>(m_fd);
    else m_bNoMapAhead = true;  // asked once a file
}

void CFile::WindowFor(uint64_t nAt, uint64_t& nStart, uint64_t& nLen) const {
    const uint64_t nFrom = RefillStart(nAt);
    nStart = nFrom & ~(kAlign - 1);
    const uint64_t nEnd = (nFrom + AtLeastFourPages(kMapWindow) + kAlign - 1) & ~(kAlign - 1);
    nLen = std::min(nEnd, m_nMapLimit) - nStart;
}

bool CFile::MapWindow(uint64_t nAt) {
    Unmap();  // one window at a time keeps the resident size small
    // A window asked for where the last one ended, after one before it: a
    // reader going through the file, who will want the next one too.
    const bool bOnward = m_nWindowEnd > 0 && nAt <= m_nWindowEnd && nAt + kPage >= m_nWindowEnd;
    uint64_t nStart = 0, nLen = 0;
    WindowFor(nAt, nStart, nLen);
    void* p = nullptr;
    if (m_pAhead) {
        size_t nAhead = 0;
        p = m_pAhead->Take(RefillStart(nAt), std::min(nAt + kMapWindow / 2, m_nMapLimit), nStart, nAhead);
        if (p != nullptr) nLen = nAhead;
        else WindowFor(nAt, nStart, nLen);
    }
    if (p == nullptr) p = MapFileRange(m_fd, nStart, nLen, true);
    if (p == nullptr) {
        m_nMapLimit = 0;  // not mappable: read through the buffer
        m_nWindowEnd = 0;
        if (m_pAhead) m_pAhead->Drop();
        return false;
    }
    m_pWindow = p;
    m_nWindowLen = nLen;
    m_pData = static_cast<const unsigned char*>(p);
    m_nDataStart = nStart;
    m_nDataLen = static_cast<uint32_t>(nLen);
    m_bMapped = true;
    m_bEof = false;
    m_nWindowEnd = nStart + nLen;
#if ORVANE_CFILE_MAP_AHEAD
    if (bOnward && m_nWindowEnd < m_nMapLimit) {
        StartMapAhead();
        if (m_pAhead) {
            uint64_t nNext = 0, nNextLen = 0;
            WindowFor(m_nWindowEnd - 3, nNext, nNextLen);  // where the search's step back leaves it
            m_pAhead->Ask(nNext, static_cast<size_t>(nNextLen), 0, static_cast<size_t>(nNextLen));
        }
#if ORVANE_CFILE_MAP_PROBE
        else if (m_nProbes < kProbes && InPageCache(p, static_cast<size_t>(nLen))) {
            // On one processor the faults stay on the reader. Where the page
            // cache holds the file in small folios, the kernel maps and
            // unmaps every page, which costs more than copying it into the
            // buffer and reading it there: the faults of the first windows,
            // timed, tell (the cheaper of them, as anything else running
            // can slow either). Of 2 MiB folios, the kernel maps each with
            // one entry. Only windows the page cache holds whole are timed:
            // faults that read from the disk cost the processor more, and
            // reading the disk through the mapping is no slower than
            // through the buffer.
            const uint64_t nBefore = ThreadNanoseconds();
            Populate(p, static_cast<size_t>(nLen));
            const uint64_t nPerMiB = (ThreadNanoseconds() - nBefore) / std::max<uint64_t>(1, nLen >> 20);
            m_nProbeMin = m_nProbes++ == 0 ? nPerMiB : std::min(m_nProbeMin, nPerMiB);
            if (m_nProbes == kProbes && m_nProbeMin > kCostlyFaultsPerMiB) m_nMapLimit = m_nWindowEnd - kPage;
        }
#endif
    }
#else
    (void)bOnward;
#endif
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
    const auto nDone = static_cast<uint32_t>(ReadAt(pBuf, nCount, m_nPos));
    m_nPos += nDone;
    return nDone;
}

const unsigned char* CFile::MapBlock(uint64_t nAt, uint32_t nCount) {
    if (m_fd < 0 || nCount == 0) return nullptr;
    ReleaseWindow();  // one mapping at a time keeps the resident size small
    if (m_bRefuseBlocks) {
        UnmapBlock();
        return nullptr;
    }
    // A block from less than half a block before where the last one ended:
    // a reader going through the file in blocks of this size.
    const bool bOnward = m_nBlockEnd > 0 && nAt <= m_nBlockEnd && nAt + nCount / 2 >= m_nBlockEnd;
    uint64_t nStart = nAt & ~(kPage - 1);
    size_t nLen = static_cast<size_t>(nAt - nStart) + nCount;
    void* p = nullptr;
    if (m_pAhead) {
        // The block before goes first: unmapped later, on the thread, it
        // would add to the resident size what the walk touched of this one
        // meanwhile.
        if (m_pBlock != nullptr) munmap(m_pBlock, m_nBlockLen);
        m_pBlock = nullptr;
        m_nBlockLen = 0;
        uint64_t nAheadStart = 0;
        size_t nAheadLen = 0;
        p = m_pAhead->Take(nAt, nAt + nCount, nAheadStart, nAheadLen);
        if (p != nullptr) {
            nStart = nAheadStart;
            nLen = nAheadLen;
        }
    }
    if (p == nullptr) {
        // The new block takes the old one's place when it fits there (one
        // call, no unmapping of its own): blocks are mostly of one size.
        void* pHint = m_pBlock != nullptr && nLen <= m_nBlockLen ? m_pBlock : nullptr;
        int nFlags = MAP_SHARED | ORVANE_CFILE_BLOCK_FLAGS;
        if (pHint != nullptr) nFlags |= MAP_FIXED;
        p = mmap(pHint, nLen, PROT_READ, nFlags, m_fd, static_cast<off_t>(nStart));
        if (p == MAP_FAILED) {
            UnmapBlock();
            return nullptr;
        }
        if (pHint != nullptr) {
            // The tail of the old block that the new one did not cover.
            const size_t nOld = (m_nBlockLen + kPage - 1) & ~(kPage - 1), nNew = (nLen + kPage - 1) & ~(kPage - 1);
            if (nOld > nNew) munmap(static_cast<unsigned char*>(p) + nNew, nOld - nNew);
        } else if (m_pBlock != nullptr) {
            munmap(m_pBlock, m_nBlockLen);
        }
    }
    m_pBlock = p;
    m_nBlockLen = nLen;
    m_nBlockEnd = nAt + nCount;
#if ORVANE_CFILE_MAP_AHEAD
    if (bOnward) {
        StartMapAhead();
        if (m_pAhead) {
            // The next block starts at most half a block before this one's
            // end, mostly a few bytes before. Of it, kBlockTouch bytes from
            // kBlockTouchBefore before that end are populated: as much as
            // that is added to the resident size while this block is walked
            // (the walk's memory is held to a few MiB).
            const uint64_t nEnd = m_nBlockEnd;
            const uint64_t nNext = (nEnd - nCount / 2) & ~(kPage - 1);
            const uint64_t nTouchFrom = (nEnd - std::min<uint64_t>(nEnd, kBlockTouchBefore)) & ~(kPage - 1);
            m_pAhead->Ask(nNext, static_cast<size_t>(nEnd + nCount - nNext),
                          static_cast<size_t>(std::max(nTouchFrom, nNext) - nNext), kBlockTouch);
        }
#if ORVANE_CFILE_MAP_PROBE
        else if (!m_bBlockProbed && nCount >= (1u << 20) &&
                 InPageCache(static_cast<unsigned char*>(p) + (nAt - nStart), nCount)) {
            // As for the search's windows: where the faults cost more than
            // a copy, the blocks after this one are refused, and the reader
            // reads them through its own buffer instead.
            m_bBlockProbed = true;
            const uint64_t nBefore = ThreadNanoseconds();
            Populate(static_cast<unsigned char*>(p) + (nAt - nStart), nCount);
            m_bRefuseBlocks = ThreadNanoseconds() - nBefore > kCostlyFaultsPerMiB * (nCount >> 20);
        }
#endif
    }
#else
    (void)bOnward;
#endif
    return static_cast<const unsigned char*>(p) + (nAt - nStart);
}

void CFile::ReleaseWindow() {
    if (m_pWindow != nullptr || m_nWindowEnd != 0) {
        Unmap();
        if (m_pAhead) m_pAhead->Drop();
        m_nWindowEnd = 0;
    }
}

void CFile::ReleaseMappings() {
    ReleaseWindow();
    UnmapBlock();
}

const unsigned char* CFile::MapRegion(uint64_t nStart, size_t nLen) const {
    if (m_fd < 0 || nLen == 0 || nStart % kPage != 0) return nullptr;
    return static_cast<const unsigned char*>(MapFileRange(m_fd, nStart, nLen, nStart % kAlign == 0));
}

void CFile::UnmapRegion(const unsigned char* p, size_t nLen) {
    if (p != nullptr) munmap(const_cast<unsigned char*>(p), nLen);
}

bool CFile::FaultIn(const unsigned char* p, size_t nLen) { return Populate(p, nLen); }

size_t CFile::ReadAt(void* pBuf, size_t nCount, uint64_t nAt) const {
    if (m_fd < 0) return 0;
    auto* pOut = static_cast<unsigned char*>(pBuf);
    size_t nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::pread(m_fd, pOut + nDone, nCount - nDone, static_cast<off_t>(nAt + nDone));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nDone += static_cast<size_t>(n);
    }
    return nDone;
}

void CFile::UnmapBlock() {
    if (m_pBlock != nullptr) munmap(m_pBlock, m_nBlockLen);
    m_pBlock = nullptr;
    m_nBlockLen = 0;
    if (m_nBlockEnd != 0 && m_pAhead) m_pAhead->Drop();  // the next block's
    m_nBlockEnd = 0;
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
    if (m_pAhead) m_pAhead->Drop();
    m_nWindowEnd = 0;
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
