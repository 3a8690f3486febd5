// SPDX-License-Identifier: MIT
// The processor time of the calling thread, for the readers that time what
// the kernel's faults cost them.
#pragma once

#include <cstdint>
#include <ctime>

// Nanoseconds of this thread's processor time: what the kernel does on
// its behalf included, what other threads do while it waits not.
inline uint64_t ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}
