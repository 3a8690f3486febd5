// SPDX-License-Identifier: MIT
// The whole-file pass: every byte of the file read once, in blocks, with
// memory that does not grow with the file. Per stream it counts packets and
// payload bytes, walks MPEG audio frames and MPEG video pictures, finds the
// time stamp breaks and sums the duration over the pieces between them.
// Synchronous and window-free: a caller on another thread watches the
// progress callback and sets the cancel flag, both seen once per block.
#pragma once

#include "FileKind.h"
#include "container/StreamList.h"

#include <atomic>
#include <cstdint>
#include <functional>

class CFile;

// Called after each block, region or chunk with the bytes read so far and
// the file's size.
using PassProgress = std::function<void(uint64_t nDone, uint64_t nTotal)>;

// The blocks of the pass on one processor, and on more the regions read
// ahead of it (on multiples of the region size, where the page cache's 2 MiB
// folios lie whole).
constexpr size_t kPassBlockBytes = 1u << 20;
constexpr size_t kPassRegionBytes = 2u << 20;

// How the pass reads the file: by itself in blocks; in regions that a
// second thread reads ahead; or, a transport or program stream, in chunks
// each walked on a thread of its own from pieces read into its own buffer,
// the figures joined in the file's order (PassChunks.h). By default the
// chunks where three processors or more can run them and the file holds
// four chunks, else the regions where more than one can and the file is
// more than a region, else the blocks. The figures are the same every way,
// whatever the sizes (a region a multiple of the page size; the tests and
// the fuzz target take small ones).
constexpr size_t kPassChunkBytes = 8u << 20;
constexpr size_t kPassPieceBytes = 512u << 10;
struct PassReading {
    enum Mode { automatic, blocks, regions, chunks } mode = automatic;
    size_t nRegionBytes = kPassRegionBytes;
    size_t nChunkBytes = kPassChunkBytes;
    size_t nPieceBytes = kPassPieceBytes;
};

// Runs the pass over the open file of the given kind (nStart: where a bare
// stream's first header lies) and fills in the figures of streams, which
// the quick reading filled before. False when cancelled (the figures are
// then left as they were) or when the file shrank while it was read
// (streams.figures.strPassError says so).
bool RunWholeFilePass(CFile& file, FileKind kind, int64_t nStart, FileStreams& streams,
                      const PassProgress& progress = {}, const std::atomic<bool>* pCancel = nullptr,
                      const PassReading& reading = {});
