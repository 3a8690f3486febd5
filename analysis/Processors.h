// SPDX-License-Identifier: MIT
// Whether a second thread can run beside this one: on one processor (the
// process pinned to one core, or a machine of one) two threads only take
// turns, and the helpers that read a file ahead of its reader are left out.
#pragma once

#include <sched.h>

inline bool MoreThanOneProcessor() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}
