// SPDX-License-Identifier: MIT
// What the whole-file pass gathers for the disc checks and the rate graph:
// the packs of a program stream, the video buffer as a decoder would fill
// and empty it, and the bit rate over time. Empty (or -1) until the pass
// has run, or where the file has no such thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Packs of a system or program stream.
struct PackFigures {
    int64_t nPacks = 0;
    int nMinPackBytes = 0;     // pack header to the next pack start code (a CD track's sector framing left out)
    int nMaxPackBytes = 0;
    int nCommonPackBytes = 0;  // the most frequent size, the last pack left out
    bool bMpeg2 = false;       // MPEG-2 pack headers (else MPEG-1)
    int64_t nSystemHeaders = 0;
    int64_t nNavigationPacks = 0;  // packs holding the two navigation packets
    int64_t nFirstMuxRate = -1;    // bit/s: program_mux_rate of the first pack
    int64_t nMaxMuxRate = -1;      // bit/s: the highest program_mux_rate
    std::vector<int> streamIds;    // every PES stream_id met, ascending
};

// The video buffering verifier: the decoder's buffer filled at the bit
// rate and emptied of each picture at its decoding time.
struct VbvFigures {
    bool bSimulated = false;
    bool bConstantRate = false;     // vbv_delay set: the buffer fills at the rate throughout
    std::string strNotSimulated;    // why not ("variable rate without vbv_delay", ...)
    int64_t nBufferBits = 0;        // vbv_buffer_size x 16 kbit
    int64_t nBitRate = 0;           // bit/s the buffer fills at
    bool bUnderflow = false;
    bool bOverflow = false;
    int64_t nFirstFaultPicture = -1;  // in decoding order, from 0
    int64_t nFirstFaultUs = -1;       // its decoding time from the stream's start
    int64_t nMinFillBits = -1;        // lowest fill just before a picture is removed
    int64_t nMaxFillBits = -1;        // highest fill just before a picture is removed
};

// One span of the rate over time: a group of pictures, or one second.
struct RatePoint {
    int64_t nStartUs = 0;     // from the video's start
    int64_t nDurationUs = 0;
    int64_t nVideoBytes = 0;  // video payload in the span
    int64_t nMuxBytes = 0;    // the file's bytes in the span (0 for a bare stream)
    int64_t nMinFillBits = -1;  // the lowest buffer fill in the span, -1 not simulated
};

struct DiscFigures {
    bool bCounted = false;  // the whole-file pass filled these
    PackFigures packs;
    VbvFigures vbv;
    std::vector<RatePoint> gops;     // of the first video stream, one per GOP
    std::vector<RatePoint> seconds;  // of the first video stream, one per second
};
