// SPDX-License-Identifier: MIT
#include "RateGraph.h"

#include <algorithm>
#include <array>

namespace {

int64_t RateOf(int64_t nBytes, int64_t nDurationUs) { return nDurationUs > 0 ? nBytes * 8 * 1000000 / nDurationUs : 0; }

// The smallest round step (in kbit/s) that shows nMax in at most five steps.
int64_t ScaleStepKbit(int64_t nMaxBits) {
    static constexpr std::array<int64_t, 15> kSteps = {100,   200,   250,   500,   1000,   2000,   2500,  5000,
                                                       10000, 20000, 25000, 50000, 100000, 200000, 500000};
    for (int64_t nStep : kSteps)
        if (nStep * 1000 * 5 >= nMaxBits) return nStep;
    return kSteps.back();
}

// The smallest round time step (in tenths of a second) that gives at most
// six ticks over the span.
int64_t TimeStepTenths(int64_t nSpanUs) {
    static constexpr std::array<int64_t, 19> kSteps = {1,    2,    5,    10,   20,    50,    100,   150,    300,   600,
                                                       1200, 3000, 6000, 9000, 18000, 36000, 72000, 180000, 360000};
    for (int64_t nStep : kSteps)
        if (nStep * 100000 * 6 >= nSpanUs) return nStep;
    return kSteps.back();
}

// A tick's time: m:ss, or for steps under a second "0.4 s".
std::string TickText(int64_t nTenths, bool bTenths) {
    if (!bTenths) return ClockText(nTenths / 10);
    std::string str = std::to_string(nTenths / 10);
    if (nTenths % 10) {
        str += '.';
        str += char('0' + nTenths % 10);
    }
    str += " s";
    return str;
}

std::string Labelled(const char* pszWhat, int64_t nBits) {
    std::string str = pszWhat;
    str += ' ';
    str += MbitText(nBits);
    return str;
}

std::string TwoDigits(int64_t n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

}  // namespace

std::string MbitText(int64_t nBitsPerSecond) {
    if (nBitsPerSecond < 0) {
        std::string str(1, '-');
        str += MbitText(-nBitsPerSecond);
        return str;
    }
    const int64_t nHundredths = (nBitsPerSecond + 5000) / 10000;
    std::string str = std::to_string(nHundredths / 100);
    const int64_t nFraction = nHundredths % 100;
    if (nFraction == 0) return str;
    str += '.';
    str += char('0' + nFraction / 10);
    if (nFraction % 10) str += char('0' + nFraction % 10);
    return str;
}

std::string ClockText(int64_t nSeconds) {
    if (nSeconds >= 3600)
        return std::to_string(nSeconds / 3600) + ":" + TwoDigits(nSeconds / 60 % 60) + ":" + TwoDigits(nSeconds % 60);
    return std::to_string(nSeconds / 60) + ":" + TwoDigits(nSeconds % 60);
}

RateGraph LayOutRateGraph(const RateGraphInput& input, const CRect& area, int nTextHeight, int nLeftWidth,
                          int nRightWidth) {
    RateGraph g;
    static const std::vector<RatePoint> kNone;
    const std::vector<RatePoint>& points = input.pPoints ? *input.pPoints : kNone;

    int64_t nStartUs = 0, nEndUs = 0, nBytes = 0, nDurationUs = 0;
    bool bAny = false, bMux = false;
    for (const RatePoint& p : points) {
        if (p.nDurationUs <= 0) continue;
        nStartUs = bAny ? std::min(nStartUs, p.nStartUs) : p.nStartUs;
        nEndUs = bAny ? std::max(nEndUs, p.nStartUs + p.nDurationUs) : p.nStartUs + p.nDurationUs;
        bAny = true;
        nBytes += p.nVideoBytes;
        nDurationUs += p.nDurationUs;
        g.nPeak = std::max(g.nPeak, RateOf(p.nVideoBytes, p.nDurationUs));
        if (p.nMuxBytes > 0) {
            bMux = true;
            g.nMuxPeak = std::max(g.nMuxPeak, RateOf(p.nMuxBytes, p.nDurationUs));
        }
    }
    if (!bAny || area.IsRectEmpty()) return g;
    g.bEmpty = false;
    g.nAverage = RateOf(nBytes, nDurationUs);

    // The buffer's graph takes a quarter of the height below the rate's,
    // the times under the rate graph and the buffer's title above its own;
    // without it, a line below the times says why.
    const bool bBuffer = input.bBufferSimulated && input.nBufferBits > 0;
    const int nLeft = int(area.left) + nLeftWidth, nRight = int(area.right) - nRightWidth;
    const int nHeight = int(area.Height());
    const int nBufferHeight = bBuffer ? std::max(nTextHeight * 2, nHeight / 4) : 0;
    const int nRateBottom = int(area.bottom) - nTextHeight - (bBuffer ? nBufferHeight + nTextHeight * 2 : nTextHeight);
    g.nNoteY = int(area.bottom) - nTextHeight;
    g.rcRate = CRect(nLeft, area.top + nTextHeight / 2, nRight, nRateBottom);
    if (bBuffer) g.rcBuffer = CRect(nLeft, area.bottom - nBufferHeight, nRight, area.bottom - nTextHeight / 2);
    if (g.rcRate.Height() < 2 || g.rcRate.Width() < 2) {
        g.bEmpty = true;
        return g;
    }

    const int64_t nTop = std::max({g.nPeak, g.nMuxPeak, input.nLimit, int64_t(1)});
    const int64_t nStepKbit = ScaleStepKbit(nTop);
    const int64_t nSteps = (nTop + nStepKbit * 1000 - 1) / (nStepKbit * 1000);
    g.nScaleBits = nSteps * nStepKbit * 1000;
    const CRect& r = g.rcRate;
    const auto yOf = [&](int64_t nBits) {
        return int(r.bottom - std::clamp<int64_t>(nBits, 0, g.nScaleBits) * r.Height() / g.nScaleBits);
    };
    for (int64_t i = 0; i <= nSteps; ++i)
        g.rateTicks.push_back({yOf(i * nStepKbit * 1000), MbitText(i * nStepKbit * 1000)});

    const int64_t nSpanUs = nEndUs - nStartUs;
    const auto xOf = [&](int64_t nUs) { return int(r.left + (nUs - nStartUs) * r.Width() / nSpanUs); };
    const int64_t nTimeStep = TimeStepTenths(nSpanUs);
    for (int64_t n = 0; n * 100000 <= nSpanUs; n += nTimeStep)
        g.timeTicks.push_back({xOf(nStartUs + n * 100000), TickText(n, nTimeStep < 10)});

    int nPreviousMuxY = -1;
    for (const RatePoint& p : points) {
        if (p.nDurationUs <= 0) continue;
        const int x0 = xOf(p.nStartUs);
        const int x1 = std::max(x0 + 1, xOf(p.nStartUs + p.nDurationUs));
        const int y = yOf(RateOf(p.nVideoBytes, p.nDurationUs));
        if (y < r.bottom) g.videoBars.emplace_back(x0, y, x1, r.bottom);
        if (bMux) {
            const int yMux = std::min(yOf(RateOf(p.nMuxBytes, p.nDurationUs)), int(r.bottom) - 1);
            if (nPreviousMuxY >= 0 && nPreviousMuxY != yMux)
                g.muxSteps.emplace_back(x0, std::min(nPreviousMuxY, yMux), x0 + 1, std::max(nPreviousMuxY, yMux) + 1);
            g.muxSteps.emplace_back(x0, yMux, x1, yMux + 1);
            nPreviousMuxY = yMux;
        }
        if (bBuffer && p.nMinFillBits >= 0) {
            const int64_t nPercent = std::clamp<int64_t>(p.nMinFillBits * 100 / input.nBufferBits, 0, 100);
            g.nLowestFillPercent =
                g.nLowestFillPercent < 0 ? int(nPercent) : std::min(g.nLowestFillPercent, int(nPercent));
            const CRect& b = g.rcBuffer;
            const int yFill = int(b.bottom - p.nMinFillBits * b.Height() / input.nBufferBits);
            const int yTop = std::clamp(yFill, int(b.top), int(b.bottom));
            if (yTop < b.bottom) g.bufferBars.emplace_back(x0, yTop, x1, b.bottom);
        }
    }
    if (bBuffer)
        for (int nPercent : {0, 50, 100})
            g.bufferTicks.push_back(
                {int(g.rcBuffer.bottom - nPercent * g.rcBuffer.Height() / 100), std::to_string(nPercent) + " %"});

    g.lines.push_back({yOf(g.nAverage), 0, 1, g.nAverage, Labelled("avg", g.nAverage)});
    g.lines.push_back({yOf(g.nPeak), 0, 1, g.nPeak, Labelled("peak", g.nPeak)});
    if (input.nLimit > 0) g.lines.push_back({yOf(input.nLimit), 0, 2, input.nLimit, Labelled("limit", input.nLimit)});
    // The mux rate's line is its steps: only its peak is labelled.
    if (bMux) g.lines.push_back({yOf(g.nMuxPeak), 0, 0, g.nMuxPeak, Labelled("mux", g.nMuxPeak)});
    // Labels from the top down, each a text's height below the one above
    // where lines lie close; then back up from the graph's foot if pushed
    // past it.
    std::vector<GraphLine*> order;
    for (GraphLine& l : g.lines) order.push_back(&l);
    std::stable_sort(order.begin(), order.end(), [](const GraphLine* a, const GraphLine* b) { return a->y < b->y; });
    int nNext = int(r.top) - nTextHeight;
    for (GraphLine* l : order) {
        l->nLabelY = std::max(l->y - nTextHeight / 2, nNext);
        nNext = l->nLabelY + nTextHeight;
    }
    int nFloor = int(r.bottom);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->nLabelY = std::min((*it)->nLabelY, nFloor - nTextHeight);
        nFloor = (*it)->nLabelY;
    }
    return g;
}

std::string RateGraphDescription(const RateGraph& g, int64_t nLimit, bool bBufferSimulated) {
    if (g.bEmpty) return "No video rate over time";
    std::string str = "Video rate ";
    str += MbitText(g.nAverage);
    str += " Mbit/s average, ";
    str += MbitText(g.nPeak);
    str += " peak";
    if (nLimit > 0) {
        str += ", limit ";
        str += MbitText(nLimit);
    }
    if (g.nMuxPeak > 0) {
        str += "; mux rate ";
        str += MbitText(g.nMuxPeak);
        str += " Mbit/s peak";
    }
    if (g.nLowestFillPercent >= 0) {
        str += "; buffer never below ";
        str += std::to_string(g.nLowestFillPercent);
        str += " %";
    } else {
        str += bBufferSimulated ? "; buffer fill not known" : "; buffer not simulated";
    }
    return str;
}
