// SPDX-License-Identifier: MIT
#include "CMother.h"

#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CDiscPage.h"
#include "CMuxPage.h"
#include "COpenPage.h"
#include "CRatePage.h"
#include "CStreamsPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "Escape.h"
#include "FileKind.h"
#include "FileName.h"
#include "Globals.h"
#include "InfoReport.h"
#include "Resources.h"
#include "TextReport.h"
#include "TransportReport.h"
#include "scan/QuickReading.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

void ReportUnopenedName(const char* pszName, const char* pszReason) {
    std::fprintf(stderr, "%s: %s: %s\n", AfxGetApp() ? AfxGetApp()->m_pszAppName : "orvane",
                 EscapeForTerminal(pszName).c_str(), pszReason);
}

// The caption of a name: its control characters (ESC, BEL, a newline) as the
// text report escapes them; every other byte as it is, for the window title
// to decode as it decodes any name.
std::string CaptionText(const std::string& strName) {
    std::string strOut;
    for (size_t i = 0; i < strName.size();) {
        char32_t cp = 0;
        const size_t n = Utf8SequenceAt(strName, i, cp);
        if (n == 0) {
            strOut += strName[i++];
            continue;
        }
        const std::string strChar = strName.substr(i, n);
        strOut += (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) ? EscapeForTerminal(strChar) : strChar;
        i += n;
    }
    return strOut;
}

const CRuntimeClass CMother::classCMother = {"CMother", nullptr, &CObject::classCObject};

CMother::CMother(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {}

CMother::~CMother() {
    m_pass.Cancel();
    if (g_bFileOpen == 1) m_file.Close();
}

const MessageMap& CMother::GetThisMessageMap() {
    static const MessageMap map(&CPropertySheet::GetThisMessageMap(),
                                {
                                    MapMessage(WM_PAINT, &CMother::OnPaint),
                                    MapMessage(WM_DROPFILES, &CMother::OnDropFiles),
                                    MapCommand(ID_FILE_OPEN, &CMother::OnFileOpen),
                                    MapCommand(ID_EDIT_COPY, &CMother::OnEditCopy),
                                });
    return map;
}

INT_PTR CMother::DoModalWithFile(LPCTSTR pszName) {
    g_bMuxPageShown = 0;
    g_bVideoPageShown = 0;
    g_bAudioPageShown = 0;
    AddPage(g_pOpenPage);
    if (pszName && *pszName) {
        IdentifyFile(pszName);
        // Said on standard error only: the window goes on as for no file.
        if (!m_openError.strReason.empty()) ReportUnopenedName(pszName, m_openError.strReason.c_str());
    }
    return DoModal();
}

int CMother::IdentifyFile(LPCTSTR pszName) {
    m_pass.Reset();
    RemoveAnalysisPages();
    if (g_bFileOpen == 1) m_file.Close();
    m_openError = CFileError{};
    if (!m_file.Open(pszName, CFile::modeRead | CFile::shareDenyWrite, &m_openError)) {
        g_bFileOpen = 0;
        return 0;
    }
    g_bFileOpen = 1;

    CAnalyzerApp* pApp = GetAnalyzerApp();
    unsigned char abFirst[4];
    std::string strNote;  // a WAVE that is not MPEG: the line naming its format
    CPropertyPage* pPage = nullptr;
    m_bTransport = 0;
    m_streams = FileStreams{};
    const FileKind kind = DetectFileKind(m_file, m_layout, abFirst, &strNote);
    FindStreams(kind);
    switch (kind) {
    case FileKindAudio: pPage = pApp->m_pAudioPage; break;
    case FileKindVideo: pPage = pApp->m_pVideoPage; break;
    case FileKindSystem: pPage = pApp->m_pMuxPage; break;
    case FileKindTransport: return IdentifyTransportStream(pszName);
    case FileKindNotMpeg: break;
    }
    if (pPage) {
        AddAnalysisPage(pPage);
        // A system stream's other pages come with the System page's analysis.
        if (pPage != pApp->m_pMuxPage) {
            AddAnalysisPage(pApp->m_pStreamsPage);
            AddDiscPages();
        }
        SetActivePage(pPage);
        if (g_bRunWholeFilePass) StartFilePass();
        return 1;
    }
    // Owned by the sheet once its window exists; the file named on the
    // command line is reported before it does.
    MessageBox(CString::FromLatin1(FormatNotMpegReport(abFirst, strNote)), pszName, MB_OK);
    m_file.Close();
    g_bFileOpen = 0;
    return 0;
}

int CMother::IdentifyTransportStream(LPCTSTR pszName) {
    const TransportStreamInfo info = AnalyzeTransportStream(m_file);
    const bool bVideo = TransportHasVideo(info), bAudio = TransportHasAudio(info);
    // MPEG audio or video declared as private data gets its page from the
    // stream list.
    const auto listed = [&](StreamFormat nFormat) {
        for (const StreamEntry& e : m_streams.streams)
            if (e.nFormat == nFormat && e.nOffset >= 0) return true;
        return false;
    };
    if (!bVideo && !bAudio && !listed(StreamFormat::MpegVideo) && !listed(StreamFormat::MpegAudio)) {
        // Streams of other formats (H.264, AAC, AC-3) are shown on the
        // Streams page; a file with none found is reported and closed.
        if (std::any_of(m_streams.streams.begin(), m_streams.streams.end(),
                        [](const StreamEntry& e) { return e.nOffset >= 0; })) {
            m_bTransport = 1;
            SetActivePage(AddStreamPages(0, 0, false));
            return 1;
        }
        MessageBox(CString::FromLatin1(FormatTransportReport(info)), pszName, MB_OK);
        m_file.Close();
        g_bFileOpen = 0;
        return 0;
    }
    m_bTransport = 1;
    m_videoPayload.Assign(info.video.abData);
    m_audioPayload.Assign(info.audio.abData);
    SetActivePage(AddStreamPages(bVideo, bAudio, true));
    // Streams the file announces or holds that get no page are named.
    std::string strMessages;
    for (const std::string& str : TransportMessages(info)) strMessages += (strMessages.empty() ? "" : "\n") + str;
    if (!strMessages.empty()) MessageBox(CString::FromLatin1(strMessages), pszName, MB_OK);
    if (g_bRunWholeFilePass) StartFilePass();
    return 1;
}

void CMother::AddAnalysisPage(CPropertyPage* pPage) {
    AddPage(pPage);
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (pPage == pApp->m_pMuxPage) g_bMuxPageShown = 1;
    else if (pPage == pApp->m_pVideoPage) g_bVideoPageShown = 1;
    else if (pPage == pApp->m_pAudioPage) g_bAudioPageShown = 1;
    else if (pPage == pApp->m_pStreamsPage) g_bStreamsPageShown = 1;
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
    for (const auto& pPage : m_streamPages) RemovePage(pPage.get());
    m_streamPages.clear();
    m_streamPayloads.clear();
    if (g_bStreamsPageShown == 1) {
        RemovePage(pApp->m_pStreamsPage);
        g_bStreamsPageShown = 0;
    }
    if (m_bDiscPagesShown) {
        RemovePage(pApp->m_pDiscPage);
        RemovePage(pApp->m_pRatePage);
        m_bDiscPagesShown = false;
    }
}

void CMother::AddDiscPages() {
    if (m_bDiscPagesShown) return;
    if (std::none_of(m_streams.streams.begin(), m_streams.streams.end(),
                     [](const StreamEntry& e) { return e.nFormat == StreamFormat::MpegVideo; }))
        return;
    CAnalyzerApp* pApp = GetAnalyzerApp();
    AddPage(pApp->m_pDiscPage);
    AddPage(pApp->m_pRatePage);
    m_bDiscPagesShown = true;
}

void CMother::SetDiscTarget(DiscTarget target) {
    m_discTarget = target;
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (pApp->m_pDiscPage && pApp->m_pDiscPage->GetWidget()) pApp->m_pDiscPage->ShowFilePass(true);
    if (pApp->m_pRatePage && pApp->m_pRatePage->GetWidget()) pApp->m_pRatePage->ShowFilePass();
}

void CMother::FindStreams(FileKind kind) {
    // The System page's analysis goes on from where identification left the
    // file: the walk for the stream list puts it back there.
    const uint64_t nPosition = m_file.GetPosition();
    int64_t nStart = 0;
    if (kind == FileKindSystem) nStart = static_cast<int64_t>(nPosition) - 4;
    else if (kind == FileKindAudio) nStart = m_layout.m_nAudioOffset;
    else if (kind == FileKindVideo) nStart = m_layout.m_nVideoOffset;
    m_kind = kind;
    m_nStreamsStart = nStart;
    m_streams = FindFileStreams(m_file, kind, nStart);
    ReadQuickFigures(m_file, kind, nStart, m_streams);  // the two ends only: bounded, whatever the size
    m_file.Seek(static_cast<int64_t>(nPosition), CFile::begin);
}

void CMother::StartFilePass() {
    if (g_bFileOpen != 1 || m_kind == FileKindNotMpeg) return;
    m_pass.Start(m_file.GetFilePath(), m_kind, m_nStreamsStart, m_streams, [this] { OnFilePassChanged(); });
    OnFilePassChanged();
}

void CMother::CancelFilePass() {
    m_pass.Cancel();
    OnFilePassChanged();
}

void CMother::OnFilePassChanged() {
    // Only the figures change: the pages keep reading the entries they know.
    const FileStreams& counted = m_pass.Streams();
    if (m_pass.GetState() == CFilePass::State::Done && counted.streams.size() == m_streams.streams.size()) {
        for (size_t i = 0; i < counted.streams.size(); ++i) m_streams.streams[i].figures = counted.streams[i].figures;
        m_streams.figures = counted.figures;
        m_streams.disc = counted.disc;
    }
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (CStreamsPage* pPage = pApp->m_pStreamsPage; pPage && pPage->GetWidget()) pPage->ShowFilePass();
    if (CDiscPage* pPage = pApp->m_pDiscPage; pPage && pPage->GetWidget()) pPage->ShowFilePass();
    if (CRatePage* pPage = pApp->m_pRatePage; pPage && pPage->GetWidget()) pPage->ShowFilePass();
}

CPropertyPage* CMother::AddStreamPages(int bVideo01, int bAudio01, bool bListedFirst) {
    CAnalyzerApp* pApp = GetAnalyzerApp();
    CPropertyPage* pFirst = nullptr;
    for (int bVideo = 1; bVideo >= 0; --bVideo) {
        const bool bFirstShown = bVideo ? bVideo01 : bAudio01;
        if (bFirstShown) {
            CPropertyPage* pPage = bVideo ? static_cast<CPropertyPage*>(pApp->m_pVideoPage) : pApp->m_pAudioPage;
            AddAnalysisPage(pPage);
            if (!pFirst) pFirst = pPage;
        }
        // Without Video 01 (Audio 01) the system analysis found no such
        // stream: none of that kind is shown, as orvane-info reports none.
        if (!bFirstShown && !bListedFirst) continue;
        int nPage = 0;  // pages of this kind so far
        for (size_t k = 0; k < m_streams.streams.size(); ++k) {
            const StreamEntry& e = m_streams.streams[k];
            if (e.nFormat != (bVideo ? StreamFormat::MpegVideo : StreamFormat::MpegAudio) || e.nOffset < 0) continue;
            if (++nPage == 1 && bFirstShown) continue;  // that is Video 01 or Audio 01
            std::unique_ptr<CPropertyPage> pPage;
            if (bVideo) {
                auto p = std::make_unique<CVideoPage>();
                p->m_nStream = static_cast<int>(k);
                pPage = std::move(p);
            } else {
                auto p = std::make_unique<CAudioPage>();
                p->m_nStream = static_cast<int>(k);
                pPage = std::move(p);
            }
            CString strCaption;
            strCaption.Format(bVideo ? "Video %02d" : "Audio %02d", nPage);
            pPage->SetCaption(strCaption);
            AddPage(pPage.get());
            if (!pFirst) pFirst = pPage.get();
            m_streamPages.push_back(std::move(pPage));
        }
    }
    AddAnalysisPage(pApp->m_pStreamsPage);
    AddDiscPages();
    return pFirst ? pFirst : pApp->m_pStreamsPage;
}

CReader& CMother::StreamReader(int nStream, int64_t& nOffset) {
    const StreamEntry& e = m_streams.streams.at(static_cast<size_t>(nStream));
    if (e.nPageOffset >= 0) {
        nOffset = e.nPageOffset;
        return m_file;
    }
    nOffset = 0;
    m_streamPayloads.push_back(std::make_unique<CPayloadReader>(e.abPayload));
    return *m_streamPayloads.back();
}

BOOL CMother::OnInitDialog() {
    BOOL bResult = CPropertySheet::OnInitDialog();
    DragAcceptFiles(TRUE);
    LoadAccelTable(IDR_SHEET_KEYS);
    return bResult;
}

void CMother::OnDropFiles(HDROP hDropInfo) {
    // No name delivered (none, or one too long for the name buffer, which
    // is refused whole rather than cut): the open file and its pages stay.
    UINT nLength = DragQueryFile(hDropInfo, 0, nullptr, 0);
    if (nLength == 0 || nLength >= sizeof g_szFileName) return;
    std::string strName(nLength + 1, '\0');
    DragQueryFile(hDropInfo, 0, strName.data(), nLength + 1);
    SetFileName({strName.data(), nLength});
    IdentifyFile(g_szFileName);
    Default();
}

// Ctrl+O: the Program page's Open..., whichever page is shown.
void CMother::OnFileOpen() { g_pOpenPage->SendMessage(WM_COMMAND, MakeCommandParam(IDC_OPEN, BN_CLICKED)); }

// Ctrl+C: the open file's report, as orvane-info prints it.
void CMother::OnEditCopy() {
    if (g_bFileOpen != 1) return;
    FileReport report = ReportFile(m_file.GetFilePath());
    if (report.bReported) CopyTextToClipboard(FormatTextReport(report.json));
}

void CMother::OnPaint() {
    CPaintDC dc(this);
    // Control bytes of the name shown as the text report escapes them.
    if (g_bFileOpen == 1) SetWindowText(CaptionText(m_file.GetFilePath()).c_str());
}
