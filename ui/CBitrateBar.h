// SPDX-License-Identifier: MIT
// The vertical bitrate gauge that the System and Video pages paint: an etched
// frame, three labelled ticks on the left (full scale, half scale, minimum),
// four labelled reference marks on the right and a navy fill from the bottom.
#pragma once

#include <cstdint>

class CDC;

struct BitrateBarMark {
    int32_t nPercent;      // height above the bar's bottom, percent of its height
    const char* pszLabel;  // not owned: the pages point at constant texts
};

// The pages' parameter block. Pixels of the page's client area; the doubles
// are in the unit of the value shown.
struct BitrateBarInfo {
    int32_t nTop;
    int32_t nLeft;
    int32_t nWidth;
    int32_t nHeight;
    double dMin;    // printed at the bottom tick only
    double dMax;    // full scale: top tick, half of it at the middle tick, divisor of the fill
    double dValue;  // the fill; callers keep it within 0 to dMax
    BitrateBarMark aMarks[4];
};

// The bar of the System and Video pages: 0 to 1.5 Mbit/s, with marks for a
// modem, ISDN, a single-speed CD-ROM and VideoCD, the last two at the
// heights given.
BitrateBarInfo MbitRateBarInfo(int32_t nCdromPercent, int32_t nVideoCdPercent);
// Paints the bar of info filled to dValue, held at full scale.
void PaintRateBar(CDC& dc, BitrateBarInfo& info, double dValue);

class CBitrateBar {
public:
    explicit CBitrateBar(const BitrateBarInfo& info) : m_info(info) {}
    virtual ~CBitrateBar() = default;

    // Paints the bar; always returns 1.
    int Draw(CDC* pDC);

private:
    BitrateBarInfo m_info;
};
