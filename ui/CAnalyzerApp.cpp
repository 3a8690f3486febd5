// SPDX-License-Identifier: MIT
#include "CAnalyzerApp.h"

#include "CAudioPage.h"
#include "CDiscPage.h"
#include "CMother.h"
#include "CMuxPage.h"
#include "COpenPage.h"
#include "CRatePage.h"
#include "CStreamsPage.h"
#include "CVideoPage.h"
#include "FileName.h"
#include "Globals.h"
#include "Resources.h"

#include <cerrno>
#include <cstring>

CAnalyzerApp::CAnalyzerApp() { RegisterOrvaneResources(); }

CAnalyzerApp::~CAnalyzerApp() = default;

const MessageMap& CAnalyzerApp::GetThisMessageMap() {
    static const MessageMap map(&CWinApp::GetThisMessageMap(), {
                                                                   MapCommand(ID_HELP, &CWinApp::OnHelp),
                                                               });
    return map;
}

CAnalyzerApp* GetAnalyzerApp() { return static_cast<CAnalyzerApp*>(AfxGetApp()); }

BOOL CAnalyzerApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    // The tail is one file name. One that does not fit the buffer is refused
    // whole, as a missing file: a cut name could name another file.
    SetFileName(m_lpCmdLine);
    if (std::strlen(m_lpCmdLine) >= sizeof g_szFileName) ReportUnopenedName(m_lpCmdLine, std::strerror(ENAMETOOLONG));

    g_pOpenPage = new COpenPage;
    m_pMuxPage = new CMuxPage;
    m_pVideoPage = new CVideoPage;
    m_pAudioPage = new CAudioPage;
    m_pStreamsPage = new CStreamsPage;
    m_pDiscPage = new CDiscPage;
    m_pRatePage = new CRatePage;

    g_pSheet = new CMother("Orvane", nullptr, 0);
    m_pMainWnd = g_pSheet;

    g_pSheet->DoModalWithFile(g_szFileName);

    delete g_pOpenPage;
    g_pOpenPage = nullptr;
    delete m_pMuxPage;
    m_pMuxPage = nullptr;
    delete m_pVideoPage;
    m_pVideoPage = nullptr;
    delete m_pAudioPage;
    m_pAudioPage = nullptr;
    delete m_pStreamsPage;
    m_pStreamsPage = nullptr;
    delete m_pDiscPage;
    m_pDiscPage = nullptr;
    delete m_pRatePage;
    m_pRatePage = nullptr;

    m_pMainWnd = nullptr;
    delete g_pSheet;
    g_pSheet = nullptr;
    return FALSE;
}
