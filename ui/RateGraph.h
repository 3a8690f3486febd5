// SPDX-License-Identifier: MIT
// The Rate page's two graphs laid out from the rate over time: the video
// rate per group of pictures as bars (and a multiplex's rate as a step
// line) against a Mbit/s scale, with the average, the peak and the disc
// target's limit as labelled lines; below it the video buffer's lowest fill
// per group as bars from 0 to 100 %. Pure geometry and texts, so that the
// page only paints what this gives.
#pragma once

#include "CRect.h"
#include "disc/DiscFigures.h"

#include <cstdint>
#include <string>
#include <vector>

struct GraphTick {
    int nPos;  // y of a scale's tick, x of a time tick
    std::string strLabel;
};

// A horizontal line across the rate graph, its label at the right with
// its own row (labels of lines close together are pushed apart).
struct GraphLine {
    int y;
    int nLabelY;     // top of the label's text
    int nThickness;  // 0: a label alone (the mux rate's peak)
    int64_t nBitRate;
    std::string strLabel;  // "avg 1.15"
};

struct RateGraph {
    bool bEmpty = true;      // no span with a duration: nothing to draw
    CRect rcRate;            // the rate graph's plot area
    CRect rcBuffer;          // the buffer graph's; empty when not simulated
    int64_t nScaleBits = 0;  // bit/s at the top of the rate graph
    std::vector<GraphTick> rateTicks, bufferTicks, timeTicks;
    std::vector<CRect> videoBars;
    std::vector<CRect> muxSteps;  // the mux rate's line as thin rectangles
    std::vector<CRect> bufferBars;
    std::vector<GraphLine> lines;                   // average, peak, limit (when known), mux peak
    int64_t nAverage = 0, nPeak = 0, nMuxPeak = 0;  // bit/s; nMuxPeak 0 for a bare stream
    int nLowestFillPercent = -1;                    // -1 when the buffer was not simulated
    int nNoteY = 0;                                 // top of the line saying why the buffer graph is missing
};

struct RateGraphInput {
    const std::vector<RatePoint>* pPoints = nullptr;
    int64_t nLimit = -1;      // bit/s of the chosen target's video limit; -1 none
    int64_t nBufferBits = 0;  // the video buffer's size; 0 when not simulated
    bool bBufferSimulated = false;
};

// Lays the graphs out in area, with room for labels nTextHeight high, the
// scales' nLeftWidth wide on the left and the lines' nRightWidth on the
// right of the plots.
RateGraph LayOutRateGraph(const RateGraphInput& input, const CRect& area, int nTextHeight, int nLeftWidth,
                          int nRightWidth);

// bit/s as Mbit/s to two decimals at most, trailing zeros dropped: "1.15",
// "0.5", "9"; the same in every locale.
std::string MbitText(int64_t nBitsPerSecond);
// Seconds as m:ss ("0:05", "12:30"), past an hour h:mm:ss.
std::string ClockText(int64_t nSeconds);

// What a screen reader hears for the graphs: "Video rate 1.15 Mbit/s
// average, 1.15 peak, limit 1.15; mux rate 1.41 Mbit/s peak; buffer never
// below 40 %".
std::string RateGraphDescription(const RateGraph& graph, int64_t nLimit, bool bBufferSimulated);
