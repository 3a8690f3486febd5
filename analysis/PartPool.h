// SPDX-License-Identifier: MIT
// A few threads kept for work that splits into parts of its own bytes: one
// core reads memory at well under what the memory gives, and each part on
// a core of its own reads its own bytes, none another core has read.
#pragma once

// Threads beside the caller that RunParts can give parts to: 0 on one
// processor (the process pinned to one core, or a machine of one), where
// they would only take turns, and when none could be started.
unsigned PartThreads();

// Runs pfnPart(pContext, k) for every k in [0, nParts): part 0 on the
// calling thread, the others on the pool's threads, and returns once all
// have run. False, with nothing run, when nParts - 1 is more than the
// threads or another caller has them (the caller then does the work alone).
bool RunParts(unsigned nParts, void (*pfnPart)(void*, unsigned), void* pContext);
