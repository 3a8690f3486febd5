// SPDX-License-Identifier: MIT
// The one open file of the program: read-only, positioned. Reads are served
// from a read-only mapping of the file, a window at a time, or past its end
// from a read-ahead buffer, so that the 2048-byte block reads and short seeks
// back of the start-code search do not each cost a system call.
#pragma once

#include "CReader.h"

#include <cstdint>
#include <memory>
#include <string>

// The read sizes; the benchmarks build variants with others.
#ifndef ORVANE_CFILE_BUFFER_SIZE
#define ORVANE_CFILE_BUFFER_SIZE (128 * 1024)
#endif
#ifndef ORVANE_CFILE_MAP_WINDOW
#define ORVANE_CFILE_MAP_WINDOW (16 * 1024 * 1024)
#endif
// The windows start and end on multiples of this many bytes of the file (at
// least a page): the page cache's 2 MiB folios then lie whole inside them, and
// the kernel maps each with one entry instead of 512.
#ifndef ORVANE_CFILE_MAP_ALIGN
#define ORVANE_CFILE_MAP_ALIGN (2 * 1024 * 1024)
#endif
// Nonzero: a second thread maps the window a reader going through the file
// will want next, sets up its page-table entries, and unmaps the windows it
// is done with, while the reader reads the one before.
#ifndef ORVANE_CFILE_MAP_AHEAD
#define ORVANE_CFILE_MAP_AHEAD 1
#endif
// Nonzero: without that thread, the faults of a reader's first windows are
// timed, and where they cost more than a copy would, the rest of the file
// is read through the buffer.
#ifndef ORVANE_CFILE_MAP_PROBE
#define ORVANE_CFILE_MAP_PROBE 1
#endif

// Why an open failed, for callers that want to say so (the desktop program
// passes none and fails silently).
struct CFileError {
    int nErrno = 0;         // errno of the failing call
    std::string strReason;  // readable reason
};

class CFile final : public CReader {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        shareDenyWrite = 0x0020,
    };

    CFile();
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens an existing regular file for reading. Directories, FIFOs, sockets
    // and devices fail like a missing file. With shareDenyWrite the open takes
    // a shared advisory lock and fails while another process holds an
    // exclusive one. Returns nonzero on success.
    int Open(const char* pszFileName, unsigned nOpenFlags, CFileError* pError = nullptr);
    void Close();

    // Delivers up to nCount bytes; fewer only at the end of the file (a read
    // error ends the file too). Bytes not delivered are left untouched.
    uint32_t Read(void* pBuf, uint32_t nCount) override;
    // Read for a caller that reads the whole file once in large blocks of
    // its own: straight from the file into pBuf, past the mapping and the
    // buffer, so that the bytes are copied once and no window of the file
    // stays resident. Fewer bytes only at the end (or on a read error).
    uint32_t ReadThrough(void* pBuf, uint32_t nCount);
    // The same caller's other way: the nCount bytes from nAt mapped
    // read-only in a block of their own (apart from the windows of View),
    // so that not even the one copy is made; null when they cannot be
    // mapped (or, on one processor, when the faults of an earlier block
    // cost more than a copy would). The block stays mapped until the next
    // call, UnmapBlock or Close. It must be read under GuardedRun: the file
    // may have shrunk since, and a page past its new end faults.
    const unsigned char* MapBlock(uint64_t nAt, uint32_t nCount);
    void UnmapBlock();
    // For a reader on a thread of its own: [nStart, nStart + nLen) mapped
    // read-only apart from everything above, nStart a multiple of the page
    // size; where it is a multiple of 2 MiB too (and nLen at least
    // that), so is the mapping's address, and the page cache's large folios
    // are mapped one entry each. Null when it cannot be mapped. Read under
    // GuardedRun, unmapped with UnmapRegion. Safe beside any call on another
    // thread, as is ReadAt: up to nCount bytes at nAt, fewer only at the end
    // of the file or on an error.
    const unsigned char* MapRegion(uint64_t nStart, size_t nLen) const;
    // Unmaps the window of View and Read and MapBlock's block, for a reader
    // that maps regions of its own: the resident size stays that of those.
    void ReleaseMappings();
    static void UnmapRegion(const unsigned char* p, size_t nLen);
    // Sets up the page-table entries of p[0, nLen), part of a mapping: one
    // read a 64 KiB, under the bus-error guard; false when a page was no
    // longer backed by the file.
    static bool FaultIn(const unsigned char* p, size_t nLen);
    size_t ReadAt(void* pBuf, size_t nCount, uint64_t nAt) const;

    // Moves the position and returns it. Offsets are 64-bit; a move before the
    // start stops at 0. Positions past the end are allowed: reads there
    // deliver nothing.
    uint64_t Seek(int64_t lOff, unsigned nFrom) override;

    uint64_t GetPosition() const override { return m_nPos; }
    std::string GetFilePath() const { return m_strPath; }
    // The file's size now; 0 when it is not open.
    uint64_t GetLength() const;
    bool IsOpen() const { return m_fd >= 0; }

    // For the start-code search. View gives the bytes from the position on
    // where they lie in memory already (the mapped window or the buffer,
    // filled when the position is outside both): at least nMin of them, or
    // null. A view of the mapping must be read under GuardedRun; when that
    // reports the file shrunk, ViewFailed makes later reads see the new end.
    const unsigned char* View(uint32_t nMin, uint32_t& nLen);
    bool ViewIsMapped() const { return m_bMapped; }
    void ViewFailed();
    // Notes that no 00 00 01 begins in the nBytes before the position,
    // joining the stretch noted before when the two meet; PassNoPrefixStretch
    // moves the position from inside the stretch to its end, so that a later
    // search over the same bytes need not read them again. Forgotten when the
    // file is closed or shrinks.
    void NoteNoPrefixBefore(uint32_t nBytes);
    void PassNoPrefixStretch();

    // The bytes reads are served from now (the mapped window or the buffer)
    // and the file offset of the first of them; null before the first read.
    const unsigned char* DataInUse() const { return m_pData; }
    uint64_t DataOffset() const { return m_nDataStart; }

    // Bytes per refill of the buffer, and per mapped window (0: no mapping);
    // at least four pages each.
    static constexpr uint32_t kBufferSize = ORVANE_CFILE_BUFFER_SIZE;
    static constexpr uint64_t kMapWindow = ORVANE_CFILE_MAP_WINDOW;

private:
    class MapAhead;

    // The window MapWindow maps for position nAt: [nStart, nStart + nLen).
    void WindowFor(uint64_t nAt, uint64_t& nStart, uint64_t& nLen) const;
    // Starts the map-ahead thread unless this thread runs on one processor
    // only (the two would take turns there).
    void StartMapAhead();
    bool MapWindow(uint64_t nAt);
    void Unmap();
    void ReleaseWindow();  // the window of View and Read, and the one mapped ahead for it
    bool FillBuffer(uint64_t nAt);

    int m_fd = -1;
    std::string m_strPath;
    uint64_t m_nPos = 0;                     // logical position
    uint64_t m_nMapLimit = 0;                // bytes below this offset are read through the mapping
    const unsigned char* m_pData = nullptr;  // the window or m_pBuf
    uint64_t m_nDataStart = 0;               // file offset of m_pData[0]
    uint32_t m_nDataLen = 0;                 // valid bytes at m_pData
    uint64_t m_nNoPrefixFrom = 0;            // no 00 00 01 begins in [from, to)
    uint64_t m_nNoPrefixTo = 0;
    bool m_bMapped = false;     // m_pData is the mapped window
    bool m_bEof = false;        // the file ended (or failed) at m_nDataStart + m_nDataLen
    void* m_pWindow = nullptr;  // the mapping, m_nWindowLen bytes
    size_t m_nWindowLen = 0;
    unsigned char* m_pBuf = nullptr;  // page-aligned, kBufferSize bytes
    void* m_pBlock = nullptr;         // MapBlock's mapping, m_nBlockLen bytes
    size_t m_nBlockLen = 0;
    // Where the last window ended: a window asked for there next shows a
    // reader going through the file, for which the one after is mapped ahead.
    uint64_t m_nWindowEnd = 0;
    uint64_t m_nBlockEnd = 0;            // the same for MapBlock's blocks
    std::unique_ptr<MapAhead> m_pAhead;  // started for the first such reader
    bool m_bNoMapAhead = false;          // one processor: none started for this file
    unsigned m_nProbes = 0;              // windows of this file whose faults were timed
    uint64_t m_nProbeMin = 0;            // the cheapest of them, ns a MiB
    bool m_bBlockProbed = false;         // the same for a block
    bool m_bRefuseBlocks = false;        // they cost more than a copy: MapBlock gives null
};
