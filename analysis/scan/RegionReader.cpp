// SPDX-License-Identifier: MIT
#include "scan/RegionReader.h"

#include "CFile.h"
#include "GuardedCopy.h"
#include "ThreadTime.h"

#include <algorithm>
#include <system_error>

namespace {

// Prefixes listed ahead a region at most: a real stream has a few thousand
// in 2 MiB; a file of nothing but prefixes would have 700 thousand, which
// the walk then lists as it goes, in the little memory it always takes.
constexpr size_t kMaxListedAhead = size_t{1} << 16;

struct List {
    PrefixList* pList;
    static void Run(void* pContext) { static_cast<List*>(pContext)->pList->ListAhead(kMaxListedAhead); }
};

// Faults that cost more than this a MiB: the file lies in the page cache in
// small folios, and mapping them keeps this thread busy as long as the walk
// takes to list the region's prefixes itself, which it then does (just ahead
// of where it reads, so that the bytes are in its own cache). Measured on
// 1 GiB files: 4 to 5 us a MiB on average in 2 MiB folios, 58 to 72 in 4 KiB
// ones.
constexpr uint64_t kCostlyFaultsPerMiB = 20000;

}  // namespace

RegionReader::RegionReader(const CFile& file, uint64_t nFrom, uint64_t nEnd, size_t nRegionBytes, bool bList)
    : m_file(file), m_nEnd(nEnd), m_nRegion(nRegionBytes), m_bList(bList) {
    if (nFrom >= nEnd || nRegionBytes == 0) return;
    m_nFirst = nFrom - nFrom % nRegionBytes;
    m_nCount = (nEnd - m_nFirst + nRegionBytes - 1) / nRegionBytes;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        m_nCount = 0;  // no thread to be had: the caller reads the file itself
    }
}

bool RegionReader::Started() const { return m_thread.joinable(); }

RegionReader::~RegionReader() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (PassRegion& r : m_regions) Release(r);
}

PassRegion* RegionReader::Next() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_nTaken > 0) {
        m_slots[(m_nTaken - 1) % 2] = Slot::free;
        lock.unlock();
        m_changed.notify_all();
        lock.lock();
    }
    if (m_nTaken >= m_nCount) return nullptr;
    const size_t k = m_nTaken % 2;
    m_changed.wait(lock, [&] { return m_slots[k] == Slot::ready; });
    m_slots[k] = Slot::taken;
    ++m_nTaken;
    return &m_regions[k];
}

void RegionReader::Run() {
    for (uint64_t i = 0; i < m_nCount; ++i) {
        const size_t k = i % 2;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_bStop || m_slots[k] == Slot::free; });
            if (m_bStop) return;
        }
        // The slot's last region was handed back: its pages go before the
        // next region's come, so that two regions are resident at most.
        Release(m_regions[k]);
        Prepare(m_regions[k], m_nFirst + i * m_nRegion);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[k] = Slot::ready;
        }
        m_changed.notify_all();
    }
}

void RegionReader::Prepare(PassRegion& r, uint64_t nStart) {
    r.nStart = nStart;
    r.n = static_cast<size_t>(std::min<uint64_t>(m_nRegion, m_nEnd - nStart));
    r.bShrank = false;
    r.p = m_file.MapRegion(nStart, r.n);
    r.bMapped = r.p != nullptr;
    if (!r.bMapped) {
        r.buffer.resize(r.n);
        if (m_file.ReadAt(r.buffer.data(), r.n, nStart) < r.n) r.bShrank = true;
        r.p = r.buffer.data();
    }
    r.prefixes.Reset(r.p, r.n);
    if (r.bShrank) return;
    if (r.bMapped) {
        const uint64_t nBefore = ThreadNanoseconds();
        if (!CFile::FaultIn(r.p, r.n)) {
            r.bShrank = true;
            return;
        }
        const bool bCostly = (ThreadNanoseconds() - nBefore) * (uint64_t{1} << 20) > kCostlyFaultsPerMiB * r.n;
        if (!m_bList || bCostly) return;
        List list{&r.prefixes};
        r.bShrank = !GuardedRun(r.p, r.n, List::Run, &list);
    } else if (m_bList) {
        r.prefixes.ListAhead(kMaxListedAhead);
    }
}

void RegionReader::Release(PassRegion& r) {
    if (r.bMapped) CFile::UnmapRegion(r.p, r.n);
    r.p = nullptr;
    r.n = 0;
    r.bMapped = false;
}
