// SPDX-License-Identifier: MIT
#include "CRatePage.h"

#include "CMother.h"
#include "Globals.h"
#include "Resources.h"

#include <algorithm>
#include <string>

const CRuntimeClass CRatePage::classCRatePage = {"CRatePage", &CreateObjectOf<CRatePage>, &CObject::classCObject};

CRatePage::CRatePage() : CPropertyPage(IDD_RATE_PAGE) {}

CRatePage::~CRatePage() = default;

const MessageMap& CRatePage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
                                                                         MapMessage(WM_PAINT, &CRatePage::OnPaint),
                                                                     });
    return map;
}

namespace {

// The spans the graph shows: the groups of pictures, or the seconds of a
// stream without groups.
const std::vector<RatePoint>& GraphPoints(const DiscFigures& disc, bool& bPerGop) {
    bPerGop = !disc.gops.empty() || disc.seconds.empty();
    return bPerGop ? disc.gops : disc.seconds;
}

}  // namespace

BOOL CRatePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ShowFilePass();
    return TRUE;
}

CRect CRatePage::GraphArea() const {
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcStatus(0, 0, 0, 0), rcPage;
    GetWindowRect(&rcPage);
    if (CWnd* pStatus = GetDlgItem(IDC_RATE_STATUS)) pStatus->GetWindowRect(&rcStatus);
    rcStatus.OffsetRect(-int(rcPage.left), -int(rcPage.top));
    return CRect(rcStatus.left, rcStatus.bottom + 4, rcClient.right - rcStatus.left, rcClient.bottom - 4);
}

void CRatePage::ShowFilePass() {
    if (!GetWidget() || !g_pSheet) return;
    const CFilePass& pass = g_pSheet->FilePass();
    std::string str;
    switch (pass.GetState()) {
    case CFilePass::State::Idle: str = "The rate over time comes with reading the whole file."; break;
    case CFilePass::State::Running:
        str = "The rate over time comes with the whole-file pass: ";
        str += std::to_string(pass.Percent());
        str += " % read.";
        break;
    case CFilePass::State::Cancelled: str = "Cancelled: the rate over time needs the whole file."; break;
    case CFilePass::State::Failed:
        str = "Not counted: ";
        str += pass.Message();
        break;
    case CFilePass::State::Done: {
        bool bPerGop = true;
        const std::vector<RatePoint>& points = GraphPoints(g_pSheet->m_streams.disc, bPerGop);
        if (points.empty()) {
            str = "No rate over time: the pass found no pictures to time.";
            break;
        }
        str = bPerGop ? "Mbit/s per GOP" : "Mbit/s per second";
        bool bMux = false;
        for (const RatePoint& p : points) bMux = bMux || p.nMuxBytes > 0;
        str += bMux ? ": video (bars), mux (line); " : ": video; ";
        str += g_pSheet->CheckOpenFile().strTarget;
        break;
    }
    }
    if (CWnd* pStatus = GetDlgItem(IDC_RATE_STATUS)) pStatus->SetWindowText(str.c_str());
    Invalidate();
}

void CRatePage::OnPaint() {
    CPaintDC dc(this);
    if (!g_pSheet) return;
    const CRect rcArea = GraphArea();
    const bool bDone = g_pSheet->FilePass().GetState() == CFilePass::State::Done;
    const DiscFigures& disc = g_pSheet->m_streams.disc;
    bool bPerGop = true;
    static const std::vector<RatePoint> kNone;
    const std::vector<RatePoint>& points = bDone ? GraphPoints(disc, bPerGop) : kNone;
    const int64_t nLimit = bDone ? g_pSheet->CheckOpenFile().nVideoRateLimit : -1;

    const int nText = int(dc.GetTextExtent("0", 1).cy);
    const int nLeft = int(dc.GetTextExtent("100 %", 5).cx) + 6;
    const int nRight = int(dc.GetTextExtent("limit 10.88", 11).cx) + 6;
    RateGraphInput input;
    input.pPoints = &points;
    input.nLimit = nLimit;
    input.nBufferBits = disc.vbv.nBufferBits;
    input.bBufferSimulated = disc.vbv.bSimulated;
    const RateGraph g = LayOutRateGraph(input, rcArea, nText, nLeft, nRight);
    if (g.bEmpty) {
        const std::string strWhy =
            bDone ? "No video rate over time" : "The rate over time comes with the whole-file pass";
        dc.DescribeArea(&rcArea, "Video rate over time", strWhy.c_str());
        return;
    }

    const COLORREF crText = dc.GetTextColor(), crBar = dc.GetAccentColor();
    const auto axes = [&](const CRect& r, const std::vector<GraphTick>& ticks) {
        dc.FillSolidRect(int(r.left) - 1, int(r.top), 1, int(r.Height()) + 1, crText);
        dc.FillSolidRect(int(r.left) - 1, int(r.bottom), int(r.Width()) + 1, 1, crText);
        for (const GraphTick& t : ticks) {
            dc.FillSolidRect(int(r.left) - 4, t.nPos, 3, 1, crText);
            const CString str(t.strLabel.c_str());
            const int cx = int(dc.GetTextExtent(str).cx);
            dc.TextOut(int(r.left) - 6 - cx, t.nPos - nText / 2, str);
        }
    };

    for (const CRect& b : g.videoBars) dc.FillSolidRect(&b, crBar);
    for (const CRect& m : g.muxSteps) dc.FillSolidRect(&m, crText);
    // The limit solid and thick; the average and the peak dashed, so that
    // the mux rate's line stays told apart from them without a colour.
    for (const GraphLine& l : g.lines) {
        const int y = l.y - l.nThickness / 2;
        if (l.nThickness > 1) {
            dc.FillSolidRect(int(g.rcRate.left), y, int(g.rcRate.Width()), l.nThickness, crText);
        } else if (l.nThickness == 1) {
            for (int x = int(g.rcRate.left); x < g.rcRate.right; x += 6)
                dc.FillSolidRect(x, y, std::min(4, int(g.rcRate.right) - x), 1, crText);
        }
        dc.TextOut(int(g.rcRate.right) + 4, l.nLabelY, CString(l.strLabel.c_str()));
    }
    axes(g.rcRate, g.rateTicks);
    for (const GraphTick& t : g.timeTicks) {
        dc.FillSolidRect(t.nPos, int(g.rcRate.bottom) + 1, 1, 3, crText);
        const CString str(t.strLabel.c_str());
        const int cx = int(dc.GetTextExtent(str).cx);
        dc.TextOut(t.nPos - cx / 2, int(g.rcRate.bottom) + 3, str);
    }
    if (!g.rcBuffer.IsRectEmpty()) {
        dc.TextOut(int(g.rcBuffer.left), int(g.rcBuffer.top) - nText - 2,
                   bPerGop ? "Video buffer, lowest fill per GOP" : "Video buffer, lowest fill per second");
        for (const CRect& b : g.bufferBars) dc.FillSolidRect(&b, crBar);
        axes(g.rcBuffer, g.bufferTicks);
    } else {
        std::string strNote = "Video buffer not simulated";
        if (!disc.vbv.strNotSimulated.empty()) {
            strNote += ": ";
            strNote += disc.vbv.strNotSimulated;
        }
        dc.TextOut(int(g.rcRate.left), g.nNoteY, CString(strNote.c_str()));
    }
    const CRect rcAll(rcArea.left, g.rcRate.top, rcArea.right, rcArea.bottom);
    dc.DescribeArea(&rcAll, "Video rate over time", RateGraphDescription(g, nLimit, disc.vbv.bSimulated).c_str());
}
