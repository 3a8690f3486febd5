#include "CMother.h"

#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMuxPage.h"
#include "COpenPage.h"
#include "CVideoPage.h"
#include "FileKind.h"
#include "FileName.h"
#include "Globals.h"

#include <string>

const CRuntimeClass CMother::classCMother = {"CMother", nullptr, &CObject::classCObject};

CMother::CMother(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {}

CMother::~CMother() {
    if (g_bFileOpen == 1) m_file.Close();
}

const MessageMap& CMother::GetThisMessageMap() {
    static const MessageMap map(&CPropertySheet::GetThisMessageMap(), {
        MapMessage(WM_PAINT, &CMother::OnPaint),
        MapMessage(WM_DROPFILES, &CMother::OnDropFiles),
    });
    return map;
}

INT_PTR CMother::DoModalWithFile(LPCTSTR pszName) {
    g_bMuxPageShown = 0;
    g_bVideoPageShown = 0;
    g_bAudioPageShown = 0;
    AddPage(g_pOpenPage);
    if (pszName && *pszName) IdentifyFile(pszName);
    return DoModal();
}

int CMother::IdentifyFile(LPCTSTR pszName) {
    RemoveAnalysisPages();
    if (g_bFileOpen == 1) m_file.Close();
    if (!m_file.Open(pszName, CFile::modeRead | CFile::shareDenyWrite)) {
        g_bFileOpen = 0;
        return 0;
    }
    g_bFileOpen = 1;

    CAnalyzerApp* pApp = GetAnalyzerApp();
    unsigned char abFirst[4];
    CPropertyPage* pPage = nullptr;
    switch (DetectFileKind(m_file, m_layout, abFirst)) {
    case FileKindAudio: pPage = pApp->m_pAudioPage; break;
    case FileKindVideo: pPage = pApp->m_pVideoPage; break;
    case FileKindSystem: pPage = pApp->m_pMuxPage; break;
    case FileKindNotMpeg: break;
    }
    if (pPage) {
        AddAnalysisPage(pPage);
        SetActivePage(pPage);
        return 1;
    }
    // Owned by the sheet once its window exists; the file named on the
    // command line is reported before it does.
    MessageBox(CString::FromLatin1(FormatNotMpegReport(abFirst)), pszName, MB_OK);
    m_file.Close();
    g_bFileOpen = 0;
    return 0;
}

void CMother::AddAnalysisPage(CPropertyPage* pPage) {
    AddPage(pPage);
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (pPage == pApp->m_pMuxPage) g_bMuxPageShown = 1;
    else if (pPage == pApp->m_pVideoPage) g_bVideoPageShown = 1;
    else if (pPage == pApp->m_pAudioPage) g_bAudioPageShown = 1;
}

void CMother::RemoveAnalysisPages() {
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (g_bMuxPageShown == 1) {
        RemovePage(pApp->m_pMuxPage);
        g_bMuxPageShown = 0;
    }
    if (g_bVideoPageShown == 1) {
        RemovePage(pApp->m_pVideoPage);
        g_bVideoPageShown = 0;
    }
    if (g_bAudioPageShown == 1) {
        RemovePage(pApp->m_pAudioPage);
        g_bAudioPageShown = 0;
    }
}

BOOL CMother::OnInitDialog() {
    BOOL bResult = CPropertySheet::OnInitDialog();
    DragAcceptFiles(TRUE);
    return bResult;
}

void CMother::OnDropFiles(HDROP hDropInfo) {
    UINT nLength = DragQueryFile(hDropInfo, 0, nullptr, 0);
    if (nLength == 0) return;
    std::string strName(nLength + 1, '\0');
    DragQueryFile(hDropInfo, 0, strName.data(), nLength + 1);
    SetFileName({strName.data(), nLength});
    IdentifyFile(g_szFileName);
    Default();
}

void CMother::OnPaint() {
    CPaintDC dc(this);
    if (g_bFileOpen == 1) SetWindowText(m_file.GetFilePath().c_str());
}
