#include "CVideoPage.h"

#include "CMother.h"
#include "Globals.h"
#include "Resources.h"

#include <algorithm>

namespace {

// The bar on the 0 to 1.5 Mbit/s scale with the Video page's marks.
const BitrateBarInfo kBar = {
    15, 25, 20, 220, 0.0, 1.5, 1.0,
    {{2, "POTS (33.6 kb)"}, {8, "ISDN 2B (128 kb)"}, {72, "CDROM x1"}, {77, "VideoCD"}},
};

constexpr double kKBytePerMbit = 122.0;
constexpr unsigned char kConstrainedFlag = 0x04;  // byte 7 of the header
constexpr unsigned char kLoadIntraMatrixFlag = 0x02;

} // namespace

const CRuntimeClass CVideoPage::classCVideoPage = {"CVideoPage", &CreateObjectOf<CVideoPage>, &CObject::classCObject};

CVideoPage::CVideoPage() : CPropertyPage(IDD_VIDEO_PAGE) {}

CVideoPage::~CVideoPage() = default;

const MessageMap& CVideoPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
        MapMessage(WM_PAINT, &CVideoPage::OnPaint),
        MapMessage(WM_DESTROY, &CVideoPage::OnDestroy),
        MapMessage(WM_CREATE, &CVideoPage::OnCreate),
        MapCommand(IDC_VIDEO_UNIT, &CVideoPage::OnToggleUnit),
    });
    return map;
}

void CVideoPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_USER_DATA, m_info.strUserData);
    DDX_Text(pDX, IDC_WIDTH, m_info.strWidth);
    DDX_Text(pDX, IDC_HEIGHT, m_info.strHeight);
    DDX_Text(pDX, IDC_FRAME_RATE, m_info.strFrameRate);
    DDX_Text(pDX, IDC_VIDEO_BITRATE, m_info.strBitRate);
    DDX_Text(pDX, IDC_VBV, m_info.strVbvSize);
}

int CVideoPage::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    m_bShowBytes = 0;
    ReadSequenceHeader(g_pSheet->m_file, g_pSheet->m_layout, m_info);
    return 0;
}

BOOL CVideoPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();  // the six texts into their controls
    m_barInfo = kBar;
    return TRUE;
}

void CVideoPage::OnPaint() {
    CPaintDC dc(this);
    m_barInfo.dValue = std::min(m_info.dBitRate, m_barInfo.dMax);
    CBitrateBar bar(m_barInfo);
    bar.Draw(&dc);
    GetDlgItem(IDC_VIDEO_CSPS)->EnableWindow(m_info.abHeader[7] & kConstrainedFlag);
    GetDlgItem(IDC_LOAD_MATRIX)->EnableWindow(m_info.abHeader[7] & kLoadIntraMatrixFlag);
    GetDlgItem(IDC_USER_DATA_LABEL)->EnableWindow(m_info.bUserData);
    GetDlgItem(IDC_USER_DATA)->EnableWindow(m_info.bUserData);
}

void CVideoPage::OnDestroy() {
    CWnd::OnDestroy();
}

void CVideoPage::OnToggleUnit() {
    m_bShowBytes = m_bShowBytes ? 0 : 1;
    CString strText;
    const char* pszCaption;
    if (m_bShowBytes) {
        strText.Format("%3.0f kByte/s", m_info.dBitRate * kKBytePerMbit);
        pszCaption = "->bits";
    } else {
        strText.Format("%.3f Mbit/s", m_info.dBitRate);
        pszCaption = "->Bytes";
    }
    GetDlgItem(IDC_VIDEO_UNIT)->SetWindowText(pszCaption);
    GetDlgItem(IDC_VIDEO_BITRATE)->SetWindowText(strText);
}
