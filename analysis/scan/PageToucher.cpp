// SPDX-License-Identifier: MIT
#include "PageToucher.h"

#include "GuardedCopy.h"
#include "Processors.h"

namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A fault maps the pages around the one touched that are in the page cache,
// 64 KiB of them as the kernel is set by default: one touch each 64 KiB.
constexpr size_t kStride = 65536;
// Blocks follow one another a few microseconds apart: the thread waits that
// long awake before it sleeps.
constexpr int kSpins = 20000;

}  // namespace

PageToucher::PageToucher(bool bWanted) {
    if (bWanted && MoreThanOneProcessor()) m_thread = std::thread([this] { Run(); });
}

PageToucher::~PageToucher() {
    if (!m_thread.joinable()) return;
    Stop();  // out of the block first, whatever way the pass ended
    m_state.store(kQuit, std::memory_order_release);
    m_state.notify_one();
    m_thread.join();
}

void PageToucher::Start(const unsigned char* p, size_t n) {
    if (!m_thread.joinable()) return;
    m_p = p;
    m_n = n;
    m_state.store(kOffered, std::memory_order_release);
    m_state.notify_one();
}

void PageToucher::Stop() {
    if (!m_thread.joinable()) return;
    if (m_state.exchange(kStopped, std::memory_order_acq_rel) == kTaken) {
        // The thread sees the stop at its next page and leaves the block.
        while (m_state.load(std::memory_order_acquire) != kIdle) Pause();
    } else {
        m_state.store(kIdle, std::memory_order_release);  // not taken, or done
    }
}

void PageToucher::Run() {
    while (true) {
        int nState = m_state.load(std::memory_order_acquire);
        for (int i = 0; i < kSpins && nState != kOffered && nState != kQuit; ++i) {
            Pause();
            nState = m_state.load(std::memory_order_acquire);
        }
        if (nState == kQuit) return;
        if (nState != kOffered) {
            if (nState == kIdle) m_state.wait(kIdle, std::memory_order_acquire);  // Start wakes it
            continue;
        }
        int nOffered = kOffered;
        if (!m_state.compare_exchange_strong(nOffered, kTaken, std::memory_order_acq_rel)) continue;
        const auto touch = [](void* pContext) {
            auto& t = *static_cast<PageToucher*>(pContext);
            const auto nFirst = reinterpret_cast<uintptr_t>(t.m_p) & (kStride - 1);
            for (size_t i = nFirst != 0 ? kStride - nFirst : 0; i < t.m_n; i += kStride) {
                if (t.m_state.load(std::memory_order_relaxed) != kTaken) return;
                static_cast<void>(*static_cast<const volatile unsigned char*>(t.m_p + i));
            }
        };
        // A page gone (the file shrank) ends the touching; the walk meets
        // the fault itself.
        GuardedRun(m_p, m_n, touch, this);
        // Done, or stopped meanwhile: Stop waits for the idle state.
        int nTaken = kTaken;
        if (!m_state.compare_exchange_strong(nTaken, kIdle, std::memory_order_acq_rel) && nTaken == kStopped)
            m_state.store(kIdle, std::memory_order_release);
    }
}
