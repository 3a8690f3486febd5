// SPDX-License-Identifier: MIT
#include "StartCode.h"

#include "CFile.h"
#include "CReader.h"
#include "GuardedCopy.h"
#include "PartPool.h"
#include "StartCodePrefix.h"
#include "StartCodes.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr uint32_t kBlockSize = 2048;

// The first accepted start code of b[0, n), by position, or -1; whether
// any prefix was seen goes into bPrefix.
template <typename Accept>
int FindAccepted(const unsigned char* b, uint32_t n, Accept& bAccept, bool& bPrefix) {
    int i = FindPrefix(b, 0, n);
    bPrefix = i >= 0;
    for (; i >= 0; i = FindPrefix(b, i + 1, n))
        if (bAccept(b[i + 3])) return i;
    return -1;
}

template <typename Accept>
struct ViewScan {
    const unsigned char* b;
    uint32_t n;
    Accept* pAccept;
    int nFound;
    bool bPrefix;
    uint8_t nCode;
    static void Run(void* pContext) {
        auto* p = static_cast<ViewScan*>(pContext);
        p->nFound = FindAccepted(p->b, p->n, *p->pAccept, p->bPrefix);
        if (p->nFound >= 0) p->nCode = p->b[p->nFound + 3];
    }
};

// A mapped view is scanned in parts, each by a thread of its own, past its
// first kHeadBytes, which one scan looks at first: in most files the next
// code lies within a few kilobytes, and waking the threads costs more than
// finding it. A part is looked at a slice at a time, and given up once a
// part before it has found its code.
constexpr uint32_t kHeadBytes = 512u << 10;
constexpr uint32_t kPartBytes = 1u << 20;
constexpr uint32_t kSliceBytes = 256u << 10;
constexpr unsigned kMaxParts = kMaxSearchParts;

template <typename Accept>
struct SplitScan {
    const unsigned char* b;
    uint32_t n;
    Accept* pAccept;
    unsigned nParts;
    uint32_t anStart[kMaxParts + 1];  // part k: the prefixes that begin in [anStart[k], anStart[k + 1])
    int anFound[kMaxParts];
    bool abPrefix[kMaxParts];
    bool abOk[kMaxParts];
    std::atomic<unsigned> nFirstFound;  // the first part that found one so far, or nParts

    struct Part {
        SplitScan* s;
        unsigned k;
        static void Run(void* pContext) {
            const auto* p = static_cast<const Part*>(pContext);
            SplitScan& s = *p->s;
            const unsigned k = p->k;
            for (uint32_t a = s.anStart[k]; a < s.anStart[k + 1]; a += kSliceBytes) {
                if (s.nFirstFound.load(std::memory_order_relaxed) < k) return;
                const uint32_t nTo = std::min(std::min(a + kSliceBytes, s.anStart[k + 1]) + 3, s.n);
                for (int i = FindPrefix(s.b, a, nTo); i >= 0; i = FindPrefix(s.b, static_cast<uint32_t>(i) + 1, nTo)) {
                    s.abPrefix[k] = true;
                    if ((*s.pAccept)(s.b[i + 3])) {
                        s.anFound[k] = i;
                        for (unsigned j = s.nFirstFound.load(std::memory_order_relaxed);
                             j > k && !s.nFirstFound.compare_exchange_weak(j, k, std::memory_order_relaxed);)
                            ;
                        return;
                    }
                }
            }
        }
    };
    static void RunPart(void* pContext, unsigned k) {
        auto& s = *static_cast<SplitScan*>(pContext);
        Part part{&s, k};
        const uint32_t nTo = std::min(s.anStart[k + 1] + 3, s.n);
        s.abOk[k] = GuardedRun(s.b + s.anStart[k], nTo - s.anStart[k], Part::Run, &part);
    }
};

// Scans a mapped view in parts on the pool's threads, with the answer of
// one scan from its start: the first accepted code, or whether any prefix
// was seen; false when a page before the answer faulted (the file shrank),
// or when the view is short or no threads are to be had (nothing scanned).
template <typename Accept>
bool ScanInParts(const unsigned char* b, uint32_t n, Accept& bAccept, int& nFound, bool& bPrefix, bool& bFaulted) {
    if (n < kHeadBytes + 2 * kPartBytes) return false;
    const uint32_t nRest = n - kHeadBytes;
    // The head, here; a code there is the answer.
    ViewScan<Accept> head{b, kHeadBytes + 3, &bAccept, -1, false, 0};
    if (!GuardedRun(b, head.n, ViewScan<Accept>::Run, &head)) {
        bFaulted = true;
        return true;
    }
    nFound = head.nFound;
    bPrefix = head.bPrefix;
    bFaulted = false;
    if (nFound >= 0) return true;
    uint32_t anStart[kMaxSearchParts + 1];
    const unsigned nParts = SearchParts(n, anStart);
    SplitScan<Accept> s{b, n, &bAccept, nParts, {}, {}, {}, {}, {nParts}};
    if (nParts >= 2) {
        std::copy(anStart, anStart + nParts + 1, s.anStart);
        std::fill(s.anFound, s.anFound + nParts, -1);
    }
    if (nParts < 2 || !RunParts(nParts, &SplitScan<Accept>::RunPart, &s)) {
        // No threads to be had: the rest in one scan.
        ViewScan<Accept> rest{b + kHeadBytes, nRest, &bAccept, -1, false, 0};
        if (!GuardedRun(rest.b, rest.n, ViewScan<Accept>::Run, &rest)) bFaulted = true;
        else if (rest.nFound >= 0) nFound = static_cast<int>(kHeadBytes) + rest.nFound;
        bPrefix = bPrefix || rest.bPrefix;
        return true;
    }
    for (unsigned k = 0; k < nParts; ++k) {
        if (!s.abOk[k]) {
            bFaulted = true;
            return true;
        }
        bPrefix = bPrefix || s.abPrefix[k];
        if (s.anFound[k] >= 0) {
            nFound = s.anFound[k];
            return true;
        }
    }
    return true;
}

// The block procedure itself, for any reader; bAccept decides on the code
// byte. On a match the reader stands just after the code byte, which goes
// into nCode.
template <typename Accept>
bool SearchBlocks(CReader& file, Accept& bAccept, uint8_t& nCode, CFile* pFile, uint64_t nEnd) {
    unsigned char abBlock[kBlockSize];
    for (;;) {
        const uint64_t nPos = file.GetPosition();
        if (nPos >= nEnd) return false;
        // Up to the bound: codes that begin before it, with their three bytes after.
        const uint32_t nWant = nEnd - nPos < kBlockSize - 3 ? static_cast<uint32_t>(nEnd - nPos) + 3 : kBlockSize;
        const uint32_t n = file.Read(abBlock, nWant);
        if (n < 4) return false;
        bool bPrefix;
        // The positions of the block in increasing order; the first match counts.
        const int i = FindAccepted(abBlock, n, bAccept, bPrefix);
        if (i >= 0) {
            // The read left the file at the end of the block.
            file.Seek(i + 4 - static_cast<int32_t>(n), CReader::current);
            nCode = abBlock[i + 3];
            return true;
        }
        file.Seek(-3, CReader::current);
        if (!bPrefix && pFile != nullptr) pFile->NoteNoPrefixBefore(n - 3);
    }
}

// Runs the block search on the open file; bAccept decides on the code byte.
// On a match the file stands just after the code byte, which goes into nCode.
//
// Where the file's bytes lie in memory already, they are searched there,
// a window at a time: the block procedure finds the first accepted start code
// after the position whose four bytes the file holds, and so does this. The
// last bytes of the file, fewer than a block, go through the blocks, which
// also leave the file where the procedure leaves it when none is found.
template <typename Accept>
bool SearchStartCode(CFile& file, Accept bAccept, uint8_t& nCode, uint64_t nEnd) {
    // Bytes an earlier search found to hold no prefix hold no start code now.
    file.PassNoPrefixStretch();
    for (;;) {
        const uint64_t nPos = file.GetPosition();
        if (nPos >= nEnd) return false;
        uint32_t n = 0;
        const unsigned char* b = file.View(kBlockSize, n);
        if (b == nullptr) break;
        if (nEnd - nPos < n - 3) n = static_cast<uint32_t>(nEnd - nPos) + 3;  // as the blocks do
        ViewScan<Accept> scan{b, n, &bAccept, -1, false, 0};
        bool bFaulted = false;
        if (file.ViewIsMapped() && ScanInParts(b, n, bAccept, scan.nFound, scan.bPrefix, bFaulted)) {
            if (scan.nFound >= 0) scan.nCode = b[scan.nFound + 3];
        } else if (file.ViewIsMapped()) {
            bFaulted = !GuardedRun(b, n, ViewScan<Accept>::Run, &scan);
        } else {
            ViewScan<Accept>::Run(&scan);
        }
        if (bFaulted) {
            file.ViewFailed();  // the file shrank: read on through the buffer
            continue;
        }
        if (scan.nFound >= 0) {
            file.Seek(scan.nFound + 4, CFile::current);
            nCode = scan.nCode;
            return true;
        }
        file.Seek(static_cast<int32_t>(n - 3), CFile::current);
        if (!scan.bPrefix) file.NoteNoPrefixBefore(n - 3);
    }
    return SearchBlocks(file, bAccept, nCode, &file, nEnd);
}

// Any other reader (a transport stream's payload) runs the blocks alone.
// The search ends with none found once it stands at nMaxBytes from where it
// began (a bound for files of many gigabytes that hold no start code).
template <typename Accept>
bool SearchStartCode(CReader& reader, Accept bAccept, uint8_t& nCode, uint64_t nMaxBytes = UINT64_MAX) {
    const uint64_t nStart = reader.GetPosition();
    const uint64_t nEnd = nMaxBytes > UINT64_MAX - nStart ? UINT64_MAX : nStart + nMaxBytes;
    if (auto* pFile = dynamic_cast<CFile*>(&reader)) return SearchStartCode(*pFile, bAccept, nCode, nEnd);
    return SearchBlocks(reader, bAccept, nCode, nullptr, nEnd);
}

}  // namespace

unsigned SearchParts(uint32_t n, uint32_t* pStarts) {
    if (n < kHeadBytes + 2 * kPartBytes) return 0;
    const uint32_t nRest = n - kHeadBytes;
    // The parts leave a processor to the thread that maps the windows ahead.
    const unsigned nParts = std::min({kMaxParts, std::max(PartThreads(), 1u), nRest / kPartBytes});
    if (nParts < 2) return 0;
    // Parts on 64-byte lines: no two threads read one.
    const uint32_t nEach = (nRest / nParts) & ~63u;
    for (unsigned k = 0; k < nParts; ++k) pStarts[k] = kHeadBytes + k * nEach;
    pStarts[nParts] = n - 3;  // a prefix needs its code byte in the view
    return nParts;
}

uint8_t FindStreamStartCode(CReader& file, uint64_t nMaxBytes) {
    uint8_t nCode = 0;
    return SearchStartCode(
               file, [](uint8_t c) { return c >= kFirstStreamCode; }, nCode, nMaxBytes)
               ? nCode
               : 0;
}

int FindGivenStartCode(CReader& file, uint8_t nWanted, uint64_t nMaxBytes) {
    uint8_t nCode = 0;
    return SearchStartCode(
               file, [nWanted](uint8_t c) { return c == nWanted; }, nCode, nMaxBytes)
               ? 1
               : 0;
}

uint8_t FindAnyStartCode(CReader& file) {
    uint8_t nCode = 0;
    return SearchStartCode(
               file, [](uint8_t) { return true; }, nCode)
               ? nCode
               : 0;
}
