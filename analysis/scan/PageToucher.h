// SPDX-License-Identifier: MIT
// A second thread that touches the pages of a mapped block ahead of the
// walk, so that the kernel maps them on that thread while the walk reads
// the pages mapped already (the mapping costs the kernel about what a copy
// of the bytes would); on one processor there is no thread and nothing
// changes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

class PageToucher {
public:
    // bWanted: start the thread if this process may run on more than one
    // processor.
    explicit PageToucher(bool bWanted);
    ~PageToucher();
    PageToucher(const PageToucher&) = delete;
    PageToucher& operator=(const PageToucher&) = delete;

    // Touches p[0, n), part of a file mapping, which must stay mapped until
    // Stop; Stop returns when the thread no longer reads it.
    void Start(const unsigned char* p, size_t n);
    void Stop();

private:
    enum State : int { kIdle, kOffered, kTaken, kStopped, kQuit };
    void Run();

    std::atomic<int> m_state{kIdle};
    const unsigned char* m_p = nullptr;  // written before the offer, read after it is taken
    size_t m_n = 0;
    std::thread m_thread;
};
