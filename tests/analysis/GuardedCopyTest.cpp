// SPDX-License-Identifier: MIT
#include "GuardedCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Killed by the bus error. Under AddressSanitizer its own handler comes
// before ours and aborts the process instead.
bool KilledByBusError(int nStatus) {
    if (!WIFSIGNALED(nStatus)) return false;
#if defined(__SANITIZE_ADDRESS__)
    if (WTERMSIG(nStatus) == SIGABRT) return true;
#endif
    return WTERMSIG(nStatus) == SIGBUS;
}

TEST(GuardedCopy, StopsAtThePageThatTheFileNoLongerBacks) {
    const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    TempFile tmp(Repeat(0x5A, 4 * nPage));
    int fd = open(tmp.Path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* pMap = mmap(nullptr, 4 * nPage, PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(pMap, MAP_FAILED);
    const auto* p = static_cast<const unsigned char*>(pMap);
    ASSERT_EQ(truncate(tmp.Path().c_str(), static_cast<off_t>(2 * nPage)), 0);

    Bytes out(3 * nPage, 0xEE);
    EXPECT_EQ(GuardedCopy(out.data(), p + 100, out.size()), 2 * nPage - 100);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 2 * nPage - 100), Repeat(0x5A, 2 * nPage - 100));
    EXPECT_EQ(Bytes(out.begin() + 2 * nPage - 100, out.end()), Repeat(0xEE, nPage + 100));  // untouched
    EXPECT_EQ(GuardedCopy(out.data(), p + 3 * nPage, 10), 0u);
    EXPECT_EQ(GuardedCopy(out.data(), p, 10), 10u);  // and copies on afterwards

    // A bus error anywhere else still ends the process: a fault outside a
    // guarded copy, and a signal sent.
    EXPECT_EXIT(
        {
            volatile unsigned char c = p[3 * nPage];
            (void)c;
        },
        KilledByBusError, "");
    EXPECT_EXIT(raise(SIGBUS), KilledByBusError, "");
    munmap(pMap, 4 * nPage);
    close(fd);
}

}  // namespace
