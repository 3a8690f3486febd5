#include "CAudioPage.h"

#include "AudioHeader.h"
#include "CMother.h"
#include "Globals.h"
#include "Resources.h"

namespace {

enum : int {
    IDC_COPYRIGHT = 1020, IDC_ORIGINAL = 1021, IDC_PADDING = 1022, IDC_PROTECTION = 1023,
    IDC_LAYER_I = 1024, IDC_LAYER_II = 1025, IDC_LAYER_III = 1026,
    IDC_SAMPLE_FREQ = 1027,
    IDC_MONO = 1030, IDC_STEREO = 1031, IDC_DUAL = 1032, IDC_JOINT = 1033,
    IDC_BANDS_4 = 1034, IDC_BANDS = 1038,
    IDC_STD_1 = 1059, IDC_STD_2 = 1060, IDC_STD_25 = 1061,
    IDC_BAR_FRAME = 1062, IDC_BITRATE = 1063, IDC_UNIT = 1064,
};

constexpr int kFullScaleKbps = 224;
constexpr COLORREF kBarColour = RGB(0, 0, 127);
constexpr char kInvalidHeader[] = "This is not a valid MPEG audio header!";

} // namespace

const CRuntimeClass CAudioPage::classCAudioPage = {"CAudioPage", &CreateObjectOf<CAudioPage>, &CObject::classCObject};

CAudioPage::CAudioPage() : CPropertyPage(IDD_AUDIO_PAGE) {}

CAudioPage::~CAudioPage() = default;

const MessageMap& CAudioPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
        MapMessage(WM_CREATE, &CAudioPage::OnCreate),
        MapMessage(WM_PAINT, &CAudioPage::OnPaint),
        MapCommand(IDC_UNIT, &CAudioPage::OnToggleUnit),
    });
    return map;
}

void CAudioPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SAMPLE_FREQ, m_strSampleFreq);
}

int CAudioPage::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    m_bShowBytes = 0;
    g_pSheet->m_file.Seek(g_pSheet->m_layout.m_nAudioOffset, CFile::begin);
    // A header cut short by the end of the file is no header.
    m_bHeaderComplete = g_pSheet->m_file.Read(m_abHeader, 4) == 4;
    return 0;
}

void CAudioPage::OnPaint() {
    CPaintDC dc(this);
    const AudioHeaderInfo info = m_bHeaderComplete ? DecodeAudioHeader(m_abHeader) : AudioHeaderInfo{};
    if (!info.bValid) {
        AfxMessageBox(kInvalidHeader, MB_OK, 0);
        return;
    }
    static const int kStdIds[] = {IDC_STD_1, IDC_STD_2, IDC_STD_25};
    GetDlgItem(kStdIds[info.nCodingStd])->EnableWindow(TRUE);
    if (info.nLayer >= 1 && info.nLayer <= 3)
        GetDlgItem(IDC_LAYER_I + info.nLayer - 1)->EnableWindow(TRUE);
    GetDlgItem(IDC_PROTECTION)->EnableWindow(info.bProtectionBit);

    m_nBitrate = info.nBitrate;
    PaintBar(dc);

    CString strBitrate;
    strBitrate.Format("%d kbit/s", m_nBitrate);
    GetDlgItem(IDC_BITRATE)->SetWindowText(strBitrate);

    m_strSampleFreq = info.pszSampleFreq;
    m_strSampleFreq += " kHz";
    GetDlgItem(IDC_PADDING)->EnableWindow(info.bPadding);

    switch (info.nMode) {
    case ModeStereo: GetDlgItem(IDC_STEREO)->EnableWindow(TRUE); break;
    case ModeJointStereo:
        GetDlgItem(IDC_JOINT)->EnableWindow(TRUE);
        GetDlgItem(IDC_BANDS)->EnableWindow(TRUE);
        GetDlgItem(IDC_BANDS_4 + info.nModeExtension)->EnableWindow(TRUE);
        break;
    case ModeDualChannel: GetDlgItem(IDC_DUAL)->EnableWindow(TRUE); break;
    case ModeMono: GetDlgItem(IDC_MONO)->EnableWindow(TRUE); break;
    }
    GetDlgItem(IDC_COPYRIGHT)->EnableWindow(info.bCopyright);
    GetDlgItem(IDC_ORIGINAL)->EnableWindow(info.bOriginal);
    UpdateData(FALSE);
}

// A plain rectangle standing on the bottom of the frame control 1062, as
// tall as the bitrate on the 224 kbit/s scale; nothing stops it at the top.
void CAudioPage::PaintBar(CDC& dc) {
    CWnd* pFrame = GetDlgItem(IDC_BAR_FRAME);
    CRect rc, rcFrame, rcPage;
    pFrame->GetClientRect(&rc);
    pFrame->GetWindowRect(&rcFrame);
    GetWindowRect(&rcPage);
    rc.OffsetRect(int(rcFrame.left - rcPage.left), int(rcFrame.top - rcPage.top));
    const int32_t nInner = int32_t(rc.bottom - rc.top) - 6;
    CRect rcScale = rc;
    rc.top = rc.bottom - (nInner * int32_t(m_nBitrate)) / kFullScaleKbps;
    dc.FillSolidRect(&rc, kBarColour);
    CString strDescription;
    strDescription.Format("%d kbit/s of %d", m_nBitrate, kFullScaleKbps);
    dc.DescribeArea(&rcScale, "Bitrate bar", strDescription);
}

void CAudioPage::OnToggleUnit() {
    m_bShowBytes = m_bShowBytes ? 0 : 1;
    CString strText;
    const char* pszCaption;
    if (m_bShowBytes) {
        strText.Format("%1.2f kByte/s", m_nBitrate * 0.122);
        pszCaption = "->bits";
    } else {
        strText.Format("%d kbit/s", m_nBitrate);
        pszCaption = "->Bytes";
    }
    GetDlgItem(IDC_UNIT)->SetWindowText(pszCaption);
    GetDlgItem(IDC_BITRATE)->SetWindowText(strText);
}
