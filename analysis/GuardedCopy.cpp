// SPDX-License-Identifier: MIT
#include "GuardedCopy.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

// The copy in progress on this thread, if any. Volatile: the compiler must
// not drop or move the stores around the copy, which it knows does not read
// them; the handler does.
thread_local sigjmp_buf* volatile t_pJump = nullptr;
thread_local const unsigned char* volatile t_pFrom = nullptr;
thread_local const unsigned char* volatile t_pTo = nullptr;

struct sigaction g_previous;

void OnBusError(int nSignal, siginfo_t* pInfo, void* pContext) {
    const auto* pAddr = static_cast<const unsigned char*>(pInfo->si_addr);
    if (t_pJump != nullptr && pAddr >= t_pFrom && pAddr < t_pTo) siglongjmp(*t_pJump, 1);
    // Not ours: hand it on. With the previous action back in place, a fault
    // happens again on return and a sent signal is sent once more, so either
    // ends the process as it would have without us.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(nSignal, pInfo, pContext);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(nSignal);
    } else {
        sigaction(SIGBUS, &g_previous, nullptr);
        if (pInfo->si_code <= 0) raise(nSignal);
    }
}

void InstallHandler() {
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    // SA_NODEFER: the jump out of the handler leaves SIGBUS unblocked, so the
    // jump buffer need not save the signal mask (that would be a system call
    // per copy).
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

void EnsureHandler() {
    static std::once_flag s_once;
    std::call_once(s_once, InstallHandler);
}

}  // namespace

size_t GuardedCopy(void* pDst, const void* pSrc, size_t n) {
    EnsureHandler();
    static const uintptr_t s_nPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));

    auto* pOut = static_cast<unsigned char*>(pDst);
    const auto* pIn = static_cast<const unsigned char*>(pSrc);
    // Advanced only after each whole page's part is copied: a copy that
    // faults has read nothing of its page, so has written nothing either.
    volatile size_t nDone = 0;
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        t_pJump = nullptr;
        return nDone;
    }
    t_pFrom = pIn;
    t_pTo = pIn + n;
    t_pJump = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the copy stays between
    while (nDone < n) {
        const size_t nAt = nDone;
        const uintptr_t nAddr = reinterpret_cast<uintptr_t>(pIn + nAt);
        size_t nTake = s_nPage - (nAddr & (s_nPage - 1));
        if (nTake > n - nAt) nTake = n - nAt;
        std::memcpy(pOut + nAt, pIn + nAt, nTake);
        nDone = nAt + nTake;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_pJump = nullptr;
    return n;
}

bool GuardedRun(const void* pFrom, size_t n, void (*pfnRun)(void*), void* pContext) {
    EnsureHandler();
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        t_pJump = nullptr;
        return false;
    }
    t_pFrom = static_cast<const unsigned char*>(pFrom);
    t_pTo = t_pFrom + n;
    t_pJump = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pfnRun(pContext);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_pJump = nullptr;
    return true;
}
