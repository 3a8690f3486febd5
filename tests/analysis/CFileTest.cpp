// SPDX-License-Identifier: MIT
#include "CFile.h"
#include "GuardedCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kOpenFlags = CFile::modeRead | CFile::shareDenyWrite;

TEST(CFile, ReadsSeeksAndEndsLikeTheFile) {
    Bytes bytes;
    for (int i = 0; i < 10; ++i) bytes.push_back(static_cast<unsigned char>(i));
    TempFile tmp(bytes);
    CFile file;
    tmp.OpenIn(file);

    unsigned char ab[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(file.Read(ab, 4), 4u);
    EXPECT_EQ(ab[3], 3);
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.Seek(-3, CFile::current), 1u);
    EXPECT_EQ(file.Seek(7, CFile::begin), 7u);
    EXPECT_EQ(file.Read(ab, 8), 3u);  // short only at the end
    EXPECT_EQ(ab[2], 9);
    EXPECT_EQ(ab[3], 3);  // bytes not delivered stay as they were
    EXPECT_EQ(file.Read(ab, 8), 0u);
    EXPECT_EQ(file.Seek(100, CFile::begin), 100u);  // past the end: reads deliver nothing
    EXPECT_EQ(file.Read(ab, 1), 0u);
    EXPECT_EQ(file.Seek(-1000, CFile::current), 0u);
}

TEST(CFile, ReadsAcrossItsReadAheadBuffer) {
    // Larger than the internal buffer; every byte value tells its offset.
    const size_t nSize = 600 * 1024 + 17;
    Bytes bytes(nSize);
    for (size_t i = 0; i < nSize; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + (i >> 11));
    TempFile tmp(bytes);
    CFile file;
    tmp.OpenIn(file);
    Bytes got;
    unsigned char ab[2048];
    for (;;) {  // the start-code search's pattern: 2048 forward, 3 back
        uint32_t n = file.Read(ab, sizeof ab);
        got.insert(got.end(), ab, ab + n);
        if (n < 4) break;
        file.Seek(-3, CFile::current);
        got.erase(got.end() - 3, got.end());  // resize draws a false -Wstringop-overflow from GCC 12
    }
    EXPECT_EQ(got, bytes);
    file.Seek(300 * 1024, CFile::begin);
    ASSERT_EQ(file.Read(ab, 1), 1u);
    EXPECT_EQ(ab[0], bytes[300 * 1024]);
}

TEST(CFile, GivesTheAbsoluteNormalisedPath) {
    TempFolder dir;
    const std::string strFile = dir.Path() + "/clip one.mpg";
    {
        int fd = creat(strFile.c_str(), 0644);
        close(fd);
    }
    char szOld[4096];
    ASSERT_NE(getcwd(szOld, sizeof szOld), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    CFile file;
    EXPECT_TRUE(file.Open("./sub/../clip one.mpg", kOpenFlags) == 0);  // no such dir: fails
    mkdir("sub", 0755);
    EXPECT_TRUE(file.Open("./sub/../clip one.mpg", kOpenFlags));
    char* pszReal = realpath(strFile.c_str(), nullptr);
    ASSERT_NE(pszReal, nullptr);
    EXPECT_EQ(file.GetFilePath(), pszReal);
    std::free(pszReal);
    // A ".." behind a link to a folder leads to the folder's parent, not
    // back to the folder the link is in: the path is the file really read.
    mkdir("a", 0755);
    mkdir("a/b", 0755);
    mkdir("c", 0755);
    ASSERT_EQ(symlink("../a/b", "c/link"), 0);
    close(creat("a/real.mpg", 0644));
    close(creat("c/real.mpg", 0644));
    EXPECT_TRUE(file.Open("c/link/../real.mpg", kOpenFlags));
    pszReal = realpath("a/real.mpg", nullptr);
    ASSERT_NE(pszReal, nullptr);
    EXPECT_EQ(file.GetFilePath(), pszReal);
    std::free(pszReal);
    ASSERT_EQ(chdir(szOld), 0);
}

TEST(CFile, OpensOnlyRegularFilesAndNeverBlocks) {
    TempFolder dir;
    const std::string strFifo = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0644), 0);
    struct Case {
        std::string strName;
        const char* pszReason;
    };
    const Case cases[] = {
        {dir.Path() + "/missing.mpg", "No such file or directory"},
        {"", "No such file or directory"},
        {dir.Path(), "Is a directory"},
        {strFifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileError error;
        EXPECT_EQ(file.Open(c.strName.c_str(), kOpenFlags, &error), 0) << c.strName;
        EXPECT_EQ(error.strReason, c.pszReason) << c.strName;
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(CFile, DenyWriteFailsWhileAnotherHoldsAnExclusiveLock) {
    TempFile tmp(Hex("00 00 01 BA"));
    int fd = open(tmp.Path().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    CFile file;
    CFileError error;
    EXPECT_EQ(file.Open(tmp.Path().c_str(), kOpenFlags, &error), 0);
    EXPECT_EQ(error.strReason, "locked by another process");
    // Others may read meanwhile: two shared holders are fine.
    flock(fd, LOCK_UN);
    CFile other;
    EXPECT_TRUE(other.Open(tmp.Path().c_str(), kOpenFlags));
    EXPECT_TRUE(file.Open(tmp.Path().c_str(), kOpenFlags));
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);  // our lock keeps writers' locks out
    file.Close();
    other.Close();
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
}

TEST(CFile, ReopenStartsAtTheBeginningOfTheNewFile) {
    TempFile a(Hex("11 22 33 44")), b(Hex("55 66"));
    CFile file;
    a.OpenIn(file);
    unsigned char ab[4];
    file.Read(ab, 4);
    b.OpenIn(file);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.Read(ab, 4), 2u);
    EXPECT_EQ(ab[0], 0x55);
}

}  // namespace

namespace {

// Every byte tells its offset.
Bytes Numbered(size_t nSize, size_t nFrom = 0) {
    Bytes bytes(nSize);
    for (size_t i = 0; i < nSize; ++i) bytes[i] = static_cast<unsigned char>((nFrom + i) * 7 + ((nFrom + i) >> 11));
    return bytes;
}

void Append(const std::string& strPath, const Bytes& bytes) {
    int fd = open(strPath.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// The memory reads come from starts where the file offset does: the kernel's
// copy out of the page cache is much slower when the two are out of step.
void ExpectAligned(const CFile& file) {
    const auto nAddr = reinterpret_cast<uintptr_t>(file.DataInUse());
    EXPECT_EQ((nAddr - file.DataOffset()) % 64, 0u) << "data at " << nAddr << " holds offset " << file.DataOffset();
}

}  // namespace

TEST(CFile, RefillsAlignedLikeTheirFileOffsetsThroughoutTheFile) {
    // Larger than a mapped window; then, appended after the open, bytes that
    // come through the read-ahead buffer.
    const size_t nAtOpen = 2 * CFile::kMapWindow + 3 * 4096 + 123;
    const size_t nLater = 3 * CFile::kBufferSize + 77;
    TempFile tmp(Numbered(nAtOpen));
    CFile file;
    tmp.OpenIn(file);
    Append(tmp.Path(), Numbered(nLater, nAtOpen));
    const Bytes bytes = Numbered(nAtOpen + nLater);

    Bytes got;
    unsigned char ab[2048];
    for (;;) {  // the start-code search's pattern: 2048 forward, 3 back
        const uint32_t n = file.Read(ab, sizeof ab);
        if (n > 0) ExpectAligned(file);
        got.insert(got.end(), ab, ab + n);
        if (n < 4) break;
        file.Seek(-3, CFile::current);
        got.erase(got.end() - 3, got.end());  // resize draws a false -Wstringop-overflow from GCC 12
    }
    EXPECT_EQ(got, bytes);
    // Seeks anywhere, odd offsets included, into either part.
    for (uint32_t nAt : {5u, 4095u, 4096u + 17, static_cast<uint32_t>(nAtOpen - 1),
                         static_cast<uint32_t>(nAtOpen + 4099), static_cast<uint32_t>(CFile::kMapWindow + 1)}) {
        file.Seek(static_cast<int32_t>(nAt), CFile::begin);
        ASSERT_EQ(file.Read(ab, 3), 3u) << nAt;
        ExpectAligned(file);
        EXPECT_EQ(Bytes(ab, ab + 3), Bytes(bytes.begin() + nAt, bytes.begin() + nAt + 3)) << nAt;
    }
}

TEST(CFile, AFileThatShrinksWhileReadEndsCleanly) {
    // Truncated behind the reader's back, past the position, inside the
    // window in use and before it; the read ends where the file now ends
    // (a new end inside a page: at most the rest of that page, as zeros).
    struct Case {
        const char* pszName;
        size_t nReadFirst;
        size_t nNewSize;
    };
    const size_t nSize = 3 * CFile::kMapWindow;
    const Case cases[] = {
        {"later in the window in use", 10000, 5 * 4096},
        {"in a later window", 10000, CFile::kMapWindow + 8 * 4096},
        // In the second window, the third is mapped ahead on the other thread.
        {"in the window mapped ahead", CFile::kMapWindow + 10000, 2 * CFile::kMapWindow + 8 * 4096},
        {"before the window mapped ahead", CFile::kMapWindow + 10000, CFile::kMapWindow + 20000 + 100},
        {"inside a page", 10000, 7 * 4096 + 100},
        {"before the position", 3 * 4096, 4096},
        {"to nothing", 100, 0},
    };
    const Bytes bytes = Numbered(nSize);
    for (const Case& c : cases) {
        TempFile tmp(bytes);
        CFile file;
        tmp.OpenIn(file);
        Bytes first(c.nReadFirst);
        ASSERT_EQ(file.Read(first.data(), static_cast<uint32_t>(first.size())), first.size());
        ASSERT_EQ(truncate(tmp.Path().c_str(), static_cast<off_t>(c.nNewSize)), 0);
        Bytes got;
        unsigned char ab[2048];
        uint32_t n;
        while ((n = file.Read(ab, sizeof ab)) > 0) got.insert(got.end(), ab, ab + n);
        const size_t nEnd = c.nReadFirst + got.size();
        const size_t nPageEnd = (c.nNewSize + 4095) / 4096 * 4096;
        if (c.nNewSize <= c.nReadFirst) {
            EXPECT_LE(nEnd, std::max(c.nReadFirst, nPageEnd)) << c.pszName;
        } else {
            EXPECT_GE(nEnd, c.nNewSize) << c.pszName;
            EXPECT_LE(nEnd, nPageEnd) << c.pszName;
            const size_t nKept = c.nNewSize - c.nReadFirst;
            EXPECT_EQ(Bytes(got.begin(), got.begin() + nKept),
                      Bytes(bytes.begin() + c.nReadFirst, bytes.begin() + c.nNewSize))
                << c.pszName;
            EXPECT_EQ(Bytes(got.begin() + nKept, got.end()), Bytes(got.size() - nKept, 0)) << c.pszName;
        }
        EXPECT_EQ(file.Read(ab, sizeof ab), 0u) << c.pszName;
        file.Seek(0, CFile::begin);  // what is left reads again
        EXPECT_EQ(file.Read(ab, 1), c.nNewSize > 0 ? 1u : 0u) << c.pszName;
    }
}

namespace {

// Copies the block; got is sized before, as a fault ends the run wherever
// it is (an allocation inside would be lost).
struct BlockCopy {
    const unsigned char* p;
    size_t n;
    Bytes got;
    static void Run(void* pContext) {
        auto* b = static_cast<BlockCopy*>(pContext);
        std::copy(b->p, b->p + b->n, b->got.begin());
    }
};

}  // namespace

TEST(CFile, BlocksInTurnHoldTheFileAndEndCleanlyWhenItShrinks) {
    // The whole-file pass's pattern: each block from a few bytes before the
    // last one's end (a cut packet), the later ones mapped ahead; now and
    // then one from elsewhere, which the mapping ahead did not foresee. Then
    // the file cut behind the reader's back while a block is mapped ahead.
    constexpr uint32_t kBlock = 256 * 1024;
    const size_t nSize = 24 * size_t{kBlock} + 777;
    const Bytes bytes = Numbered(nSize);
    for (const size_t nNewSize : {nSize, 9 * size_t{kBlock} + 100, 6 * size_t{kBlock}}) {
        TempFile tmp(bytes);
        CFile file;
        tmp.OpenIn(file);
        uint64_t nAt = 0;
        bool bCut = false;
        for (int nBlock = 0; nAt < nSize; ++nBlock) {
            if (nBlock == 5 && nNewSize < nSize) {
                ASSERT_EQ(truncate(tmp.Path().c_str(), static_cast<off_t>(nNewSize)), 0);
                bCut = true;
            }
            if (nBlock == 12) nAt = 3 * kBlock + 5;  // back, unforeseen
            const auto n = static_cast<uint32_t>(std::min<uint64_t>(kBlock, nSize - nAt));
            BlockCopy b{file.MapBlock(nAt, n), n, Bytes(n)};
            ASSERT_NE(b.p, nullptr) << nAt;
            const bool bRead = GuardedRun(b.p, b.n, BlockCopy::Run, &b);
            if (!bCut || nAt + n <= nNewSize) {
                ASSERT_TRUE(bRead) << nAt;
                EXPECT_EQ(b.got, Bytes(bytes.begin() + static_cast<long>(nAt), bytes.begin() + static_cast<long>(nAt + n)))
                    << nAt;
            } else if (nAt >= (nNewSize + 4095) / 4096 * 4096) {
                EXPECT_FALSE(bRead) << nAt;  // wholly past the new end
            }
            nAt += n - (nBlock % 3 == 0 ? 0 : 188 + nBlock);
        }
        file.UnmapBlock();
    }
}
