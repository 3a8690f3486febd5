#include "CMuxPage.h"

#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "CVideoPage.h"
#include "Globals.h"
#include "Resources.h"

#include <algorithm>

namespace {

// The bar on the 0 to 1.5 Mbit/s scale with the System page's marks.
const BitrateBarInfo kBar = {
    15, 25, 20, 220, 0.0, 1.5, 1.0,
    {{2, "POTS (33.6 kb)"}, {8, "ISDN 2B (128 kb)"}, {82, "CDROM x1"}, {94, "VideoCD"}},
};

constexpr double kKBytePerMbit = 122.0;

} // namespace

const CRuntimeClass CMuxPage::classCMuxPage = {"CMuxPage", &CreateObjectOf<CMuxPage>, &CObject::classCObject};

CMuxPage::CMuxPage() : CPropertyPage(IDD_SYSTEM_PAGE) {}

CMuxPage::~CMuxPage() = default;

const MessageMap& CMuxPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
        MapMessage(WM_CREATE, &CMuxPage::OnCreate),
        MapMessage(WM_PAINT, &CMuxPage::OnPaint),
        MapCommand(IDC_SYSTEM_UNIT, &CMuxPage::OnToggleUnit),
    });
    return map;
}

void CMuxPage::DoDataExchange(CDataExchange*) {}

int CMuxPage::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    m_bShowBytes = 0;
    m_info = AnalyzeSystemStream(g_pSheet->m_file, g_pSheet->m_layout,
                                 [](const char* pszText) { AfxMessageBox(pszText, MB_OK, 0); });
    // The next identification removes exactly the pages whose flags are set,
    // so only a page really added gets its flag.
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (m_info.bVideoFound) g_pSheet->AddAnalysisPage(pApp->m_pVideoPage);
    if (m_info.bAudioFound) g_pSheet->AddAnalysisPage(pApp->m_pAudioPage);
    return 0;
}

BOOL CMuxPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_barInfo = kBar;
    return TRUE;
}

void CMuxPage::OnPaint() {
    CPaintDC dc(this);
    m_barInfo.dValue = std::min(m_info.dRateBound, m_barInfo.dMax);
    CBitrateBar bar(m_barInfo);
    bar.Draw(&dc);

    CString str;
    str.Format("%.3f Mbit/s", m_info.dRateBound);  // the rate itself, always in Mbit/s
    GetDlgItem(IDC_RATE_BOUND)->SetWindowText(str);
    GetDlgItem(IDC_FIXED)->EnableWindow(m_info.bFixed);
    GetDlgItem(IDC_SYSTEM_CSPS)->EnableWindow(m_info.bCSPS);
    str.Format("%u", m_info.nAudioBound);
    GetDlgItem(IDC_AUDIO_BOUND)->SetWindowText(str);
    str.Format("%u", m_info.nVideoBound);
    GetDlgItem(IDC_VIDEO_BOUND)->SetWindowText(str);
    GetDlgItem(IDC_AUDIO_LOCK)->EnableWindow(m_info.bAudioLock);
    GetDlgItem(IDC_VIDEO_LOCK)->EnableWindow(m_info.bVideoLock);
    str.Format("%d", m_info.nStreamCount);
    GetDlgItem(IDC_STREAM_COUNT)->SetWindowText(str);
}

void CMuxPage::OnToggleUnit() {
    m_bShowBytes = m_bShowBytes ? 0 : 1;
    CString strText;
    const char* pszCaption;
    if (m_bShowBytes) {
        strText.Format("%3.0f kByte/s", m_info.dRateBound * kKBytePerMbit);
        pszCaption = "->bits";
    } else {
        strText.Format("%.3f Mbit/s", m_info.dRateBound);
        pszCaption = "->Bytes";
    }
    GetDlgItem(IDC_SYSTEM_UNIT)->SetWindowText(pszCaption);
    GetDlgItem(IDC_RATE_BOUND)->SetWindowText(strText);
}
