// SPDX-License-Identifier: MIT
// The whole-file pass over a transport or program stream in chunks, each
// walked on a thread of its own from bytes of its own. A thread walks its
// chunk into a log of what the sink would have been given that does not
// depend on what came before: per stream the packets and payload bytes, the
// time stamps, the MPEG audio bytes and the video start codes; the packs.
// The caller's thread takes the logs in the file's order into the one sink.
// A chunk's walk begins on the first byte that starts three transport
// packets in a row, or on the first pack header. Where the walk of the
// chunk before did not stop there, or where a stream's state at the join is
// one the log cannot carry (a stream whose first PES header lies in the
// chunk after bytes of it, a video stream whose chunk begins inside a few
// bytes of a start code), the caller walks that chunk again itself, so the
// figures are those of one walk from the start, every way.
#pragma once

#include "FileKind.h"
#include "scan/PassSink.h"
#include "scan/WholeFilePass.h"

#include <atomic>
#include <cstdint>

class CFile;

struct PassChunking {
    size_t nChunkBytes;  // a chunk, one thread's at a time
    size_t nPieceBytes;  // read at a time into the thread's buffer
};

// Runs the pass over [0, nSize) of a transport stream of nPacketSize-byte
// packets or a program (system) stream; false (nothing walked) when the
// pool's threads are not to be had, and the caller reads the file another
// way.
bool WalkChunks(CFile& file, FileKind kind, unsigned nPacketSize, uint64_t nSize, const PassChunking& chunking,
                PassSink& sink, const PassProgress& progress, const std::atomic<bool>* pCancel, PassEnd& end);
