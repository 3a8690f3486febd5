// SPDX-License-Identifier: MIT
// Copying out of a read-only file mapping without dying when the file has
// shrunk under it: touching a mapped page wholly past the end of the file
// raises SIGBUS, which here ends the copy instead of the process.
#pragma once

#include <cstddef>

// Copies up to n bytes from pSrc, which lies in a file mapping, to pDst, one
// source page at a time. Returns the bytes copied: n, or fewer when a page of
// the source was no longer backed by the file; bytes of pDst past the count
// are left untouched. Any SIGBUS outside a guarded copy goes on to the action
// that was in place before.
size_t GuardedCopy(void* pDst, const void* pSrc, size_t n);

// Runs pfnRun(pContext), which reads only the n bytes at pFrom, part of a
// file mapping. Returns false when one of those pages was no longer backed by
// the file; the run then ended at that access.
bool GuardedRun(const void* pFrom, size_t n, void (*pfnRun)(void*), void* pContext);
