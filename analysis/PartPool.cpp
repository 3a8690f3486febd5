// SPDX-License-Identifier: MIT
#include "PartPool.h"

#include "Processors.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Four cores read 1 GiB here in a third of one core's time, and walk its
// packets in a quarter; more give little.
constexpr unsigned kMaxThreads = 4;

// How long a thread looks for the next job before it sleeps: the parts of
// one search come a view after another, a few hundred microseconds apart.
constexpr int kSpins = 1000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class Pool {
public:
    Pool() {
        cpu_set_t set;
        CPU_ZERO(&set);
        const unsigned nCpus =
            sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
        const unsigned nWant = std::min(kMaxThreads, nCpus > 0 ? nCpus - 1 : 0);
        for (unsigned k = 0; k < nWant; ++k) {
            try {
                std::thread([this, k] { Work(k + 1); }).detach();
            } catch (const std::system_error&) {
                break;
            }
            ++m_nThreads;
        }
    }

    unsigned Threads() const { return m_nThreads; }

    bool Run(unsigned nParts, void (*pfnPart)(void*, unsigned), void* pContext) {
        if (nParts == 0 || nParts - 1 > m_nThreads) return false;
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        m_pfnPart = pfnPart;
        m_pContext = pContext;
        m_nParts = nParts;
        m_nDone.store(0, std::memory_order_relaxed);
        m_nJob.fetch_add(1, std::memory_order_release);
        m_nJob.notify_all();
        pfnPart(pContext, 0);
        // Every thread answers each job, those without a part at once.
        for (int nSpin = 0;;) {
            const unsigned n = m_nDone.load(std::memory_order_acquire);
            if (n == m_nThreads) break;
            if (++nSpin < kSpins) Pause();
            else m_nDone.wait(n, std::memory_order_acquire);
        }
        return true;
    }

private:
    void Work(unsigned k) {
        uint64_t nSeen = 0;
        for (;;) {
            uint64_t nJob = m_nJob.load(std::memory_order_acquire);
            for (int nSpin = 0; nJob == nSeen && nSpin < kSpins; ++nSpin) {
                Pause();
                nJob = m_nJob.load(std::memory_order_acquire);
            }
            if (nJob == nSeen) {
                m_nJob.wait(nSeen, std::memory_order_acquire);
                continue;
            }
            nSeen = nJob;
            if (k < m_nParts) m_pfnPart(m_pContext, k);
            m_nDone.fetch_add(1, std::memory_order_acq_rel);
            m_nDone.notify_all();
        }
    }

    unsigned m_nThreads = 0;
    std::mutex m_mutex;  // one caller at a time
    // The job, written before m_nJob moves on and read after.
    void (*m_pfnPart)(void*, unsigned) = nullptr;
    void* m_pContext = nullptr;
    unsigned m_nParts = 0;
    std::atomic<uint64_t> m_nJob{0};
    std::atomic<unsigned> m_nDone{0};
};

// Started on first use and kept to the end of the process: its threads sleep
// between jobs, and a search that runs while the process exits still has them.
Pool* ThePool() {
    static Pool* pPool = MoreThanOneProcessor() ? new Pool : nullptr;
    return pPool;
}

}  // namespace

unsigned PartThreads() {
    Pool* p = ThePool();
    return p != nullptr ? p->Threads() : 0;
}

bool RunParts(unsigned nParts, void (*pfnPart)(void*, unsigned), void* pContext) {
    Pool* p = ThePool();
    return p != nullptr && p->Run(nParts, pfnPart, pContext);
}
