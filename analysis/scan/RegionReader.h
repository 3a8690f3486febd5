// SPDX-License-Identifier: MIT
// The regions of a file, read ahead for the whole-file pass on a thread of
// their own: each is the file's bytes between two multiples of the region
// size, mapped (read into a buffer where the file cannot be mapped), its
// pages faulted in and its start-code prefixes listed, while the pass walks
// the region before. The walk then finds the region's prefixes listed, and
// the kernel's part and the vector pass over every byte run beside it. Where
// the faults alone keep the thread as busy as the walk (the file in the
// page cache in small folios), the walk lists the prefixes itself. Two
// regions are held at a time, so the resident size stays at two regions
// however large the file.
#pragma once

#include "PrefixList.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CFile;

struct PassRegion {
    uint64_t nStart = 0;  // file offset of p[0]
    const unsigned char* p = nullptr;
    size_t n = 0;
    bool bMapped = false;   // p is a mapping: read it under GuardedRun
    bool bShrank = false;   // the file no longer held every byte of it: p is not to be read
    PrefixList prefixes;    // Reset to p[0, n); listed ahead when asked and the faults were cheap
    std::vector<unsigned char> buffer;  // the bytes, where the file could not be mapped
};

class RegionReader {
public:
    // The regions of nRegionBytes (mapped where it is a multiple of the page
    // size; on multiples of 2 MiB the kernel maps large folios whole) from
    // the one nFrom lies in to the one that holds byte nEnd - 1; bList: list
    // each region's prefixes ahead.
    RegionReader(const CFile& file, uint64_t nFrom, uint64_t nEnd, size_t nRegionBytes, bool bList);
    ~RegionReader();
    RegionReader(const RegionReader&) = delete;
    RegionReader& operator=(const RegionReader&) = delete;

    // Whether the thread runs (false too when there are no regions): else
    // Next gives nothing.
    bool Started() const;

    // The next region, once it is ready, or null after the last. The region
    // Next gave before is handed back: its bytes are not to be read again.
    PassRegion* Next();

private:
    enum class Slot { free, ready, taken };
    void Run();
    void Prepare(PassRegion& r, uint64_t nStart);
    static void Release(PassRegion& r);

    const CFile& m_file;
    const uint64_t m_nEnd;
    const size_t m_nRegion;
    const bool m_bList;
    uint64_t m_nFirst = 0;    // the first region's start
    uint64_t m_nCount = 0;    // regions
    uint64_t m_nTaken = 0;    // regions Next gave
    PassRegion m_regions[2];  // region k in m_regions[k % 2]
    Slot m_slots[2] = {Slot::free, Slot::free};
    bool m_bStop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};
