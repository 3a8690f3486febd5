// SPDX-License-Identifier: MIT
// libFuzzer target: the desktop program on Qt's offscreen platform, its modal
// seam answered by the target. Each input is two files (split at kSeparator,
// below): the first is named on the command line, the second chosen with
// Open..., then
// the first is dropped onto the sheet again, so that every page filled from
// one file is filled again from the next. After each step every page of the
// sheet is shown and painted, its unit button pressed twice, and the bitrate
// bar of the System and Video pages painted on a recording device context
// with the page's own value and with the extremes of the decoded ranges.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "CMuxPage.h"
#include "COpenPage.h"
#include "CRecordingDC.h"
#include "CStreamsPage.h"
#include "CVideoPage.h"
#include "ControlIds.h"
#include "Globals.h"
#include "Resources.h"
#include "TestSeam.h"
#include "Texts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

TestSeam* g_pSeam = nullptr;

// Between the files when an input holds two; without it the second file is
// the input's second half.
constexpr char kSeparator[] = "\nORVANE-NEXT-FILE\n";

// The largest values the decoders can give, in Mbit/s: the system header's
// 22-bit rate bound in 50 byte/s, the sequence header's 18-bit bit rate in
// 400 bit/s.
constexpr double kMaxRateBound = 0x3FFFFF * 50 * 8 / 1e6;
constexpr double kMaxBitRate = 0x3FFFF * 400 / 1e6;

void Check(bool bHolds, const char* pszWhat) {
    if (bHolds) return;
    std::fprintf(stderr, "fuzz_pages: %s\n", pszWhat);
    std::abort();
}

std::string MakeFolder() {
    char szPath[] = "/dev/shm/orvane-fuzz-pages-XXXXXX";
    if (access("/dev/shm", W_OK) != 0) std::snprintf(szPath, sizeof szPath, "/tmp/orvane-fuzz-pg-XXXXXX");
    if (!mkdtemp(szPath)) std::abort();
    return szPath;
}

const std::string& Folder() {
    static const std::string strFolder = MakeFolder();
    static const struct Cleanup {
        ~Cleanup() {
            unlink((strFolder + "/first.mpg").c_str());
            unlink((strFolder + "/second.mpg").c_str());
            rmdir(strFolder.c_str());
        }
    } cleanup;
    return strFolder;
}

std::string WriteFile(const char* pszName, const uint8_t* pData, size_t nSize) {
    const std::string strPath = Folder() + "/" + pszName;
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f) std::abort();
    if (nSize) std::fwrite(pData, 1, nSize, f);
    std::fclose(f);
    return strPath;
}

void ProcessEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void Click(CWnd* pPage, int nID) {
    CWnd* pButton = pPage->GetDlgItem(nID);
    Check(pButton != nullptr, "a page lacks its button");
    static_cast<QPushButton*>(pButton->GetWidget())->click();
    ProcessEvents();
}

// The bar as PaintRateBar draws it: the fill stays inside the frame whatever
// the value, as long as it is not negative.
void PaintBar(BitrateBarInfo info, double dValue) {
    CRecordingDC dc;
    PaintRateBar(dc, info, dValue);
    const std::vector<DrawOp> fills = dc.Ops(DrawOp::FillRect);
    Check(fills.size() == 1, "the bar has one fill");
    const CRect& r = fills[0].rect;
    Check(r.top >= info.nTop && r.top <= r.bottom && r.bottom == info.nTop + info.nHeight,
          "the bar's fill lies inside its frame");
}

void PaintBars(const BitrateBarInfo& info, double dValue, double dMaxDecoded) {
    PaintBar(info, dValue);
    PaintBar(info, 0.0);
    PaintBar(info, info.dMax);
    PaintBar(info, dMaxDecoded);
}

std::string Text(CWnd* pPage, int nID) {
    CString str;
    pPage->GetDlgItem(nID)->GetWindowText(str);
    return str.str();
}

int UnitButton(CPropertyPage* pPage) {
    CAnalyzerApp* pApp = GetAnalyzerApp();
    if (pPage == static_cast<CPropertyPage*>(pApp->m_pMuxPage)) return IDC_SYSTEM_UNIT;
    if (dynamic_cast<CVideoPage*>(pPage)) return IDC_VIDEO_UNIT;
    if (dynamic_cast<CAudioPage*>(pPage)) return IDC_AUDIO_UNIT;
    return 0;  // the Program, Streams and disc pages have no unit
}

// The System page's rate in Mbit/s; without a system header, that it has none.
std::string RateBoundText(const SystemHeaderInfo& info) {
    return info.bSystemHeader ? MbitPerSecondText(info.dRateBound) : std::string(kNoSystemHeaderText);
}

// Every page of the sheet shown and painted, its unit toggled there and back.
void ShowEveryPage() {
    CAnalyzerApp* pApp = GetAnalyzerApp();
    // The Program page, and each page flagged as shown (the sheet also holds
    // the other streams' pages and the list and disc pages).
    const auto bIn = [](CPropertyPage* pPage) { return pPage && g_pSheet->GetPageIndex(pPage) >= 0; };
    Check(bIn(g_pOpenPage), "the sheet holds the Program page");
    Check(!g_bMuxPageShown || bIn(pApp->m_pMuxPage), "the sheet holds the System page flagged as shown");
    Check(!g_bVideoPageShown || bIn(pApp->m_pVideoPage), "the sheet holds the Video page flagged as shown");
    Check(!g_bAudioPageShown || bIn(pApp->m_pAudioPage), "the sheet holds the Audio page flagged as shown");
    Check(!g_bStreamsPageShown || bIn(pApp->m_pStreamsPage), "the sheet holds the Streams page flagged as shown");
    for (int i = 0; i < g_pSheet->GetPageCount(); ++i) {
        CPropertyPage* pPage = g_pSheet->GetPage(i);
        g_pSheet->SetActivePage(pPage);
        pPage->UpdateWindow();  // the active page is visible: its paint handler runs now
        ProcessEvents();
        CMuxPage* pMux = pApp->m_pMuxPage;
        const bool bSystem = pPage == static_cast<CPropertyPage*>(pMux);
        // The System page writes its rate on every paint.
        if (bSystem)
            Check(Text(pMux, IDC_RATE_BOUND) == RateBoundText(pMux->m_info),
                  "the System page shows its rate bound once painted");
        if (const int nUnit = UnitButton(pPage)) {
            Click(pPage, nUnit);
            Click(pPage, nUnit);
        }
        if (bSystem)
            Check(Text(pMux, IDC_RATE_BOUND) == RateBoundText(pMux->m_info),
                  "the System page's unit toggled there and back shows Mbit/s again");
        if (pPage == static_cast<CPropertyPage*>(pApp->m_pMuxPage))
            PaintBars(pApp->m_pMuxPage->m_barInfo, pApp->m_pMuxPage->m_info.dRateBound, kMaxRateBound);
        else if (pPage == static_cast<CPropertyPage*>(pApp->m_pVideoPage))
            PaintBars(pApp->m_pVideoPage->m_barInfo, pApp->m_pVideoPage->m_info.dBitRate, kMaxBitRate);
    }
}

void Drop(const std::string& strPath) {
    QWidget* pTarget = g_pSheet->GetWidget();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(strPath))});
    const QPoint pos = pTarget->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pTarget, &enter);
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pTarget, &drop);
    ProcessEvents();
}

void RunProgram(const std::string& strFirst, const std::string& strSecond) {
    g_pSheet = nullptr;
    g_pOpenPage = nullptr;
    g_bMuxPageShown = g_bVideoPageShown = g_bAudioPageShown = 0;
    g_szFileName[0] = '\0';
    g_bFileOpen = 0;
    g_pSeam->Reset();

    CAnalyzerApp app;
    app.SetCommandLine(strFirst);
    bool bRan = false;
    QTimer::singleShot(0, qApp, [&] {
        bRan = true;
        ShowEveryPage();
        Click(g_pOpenPage, IDC_PLAY);
        Click(g_pSheet, ID_HELP);
        g_pSeam->fileAnswers.push_back(strSecond);
        g_pSheet->SetActivePage(g_pOpenPage);
        Click(g_pOpenPage, IDC_OPEN);
        ShowEveryPage();
        Drop(strFirst);
        ShowEveryPage();
        g_pSheet->EndDialog(IDCANCEL);
    });
    app.InitInstance();
    Check(bRan, "the sheet ran");
    Check(g_pSeam->helpOwners.size() == 1, "help went to the seam");
}

// The offscreen platform says for each window that it has no size hints.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& strText) {
    if (type == QtWarningMsg && strText.contains("propagateSizeHints")) return;
    std::fprintf(stderr, "%s\n", qPrintable(strText));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    // The offscreen platform, whatever the caller's environment says.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietMessages);
    static QApplication app(*pArgc, *pArgv);
    RegisterOrvaneResources();
    static TestSeam seam;
    g_pSeam = &seam;
    SetModalSeam(&seam);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const size_t nSep = sizeof kSeparator - 1;
    size_t nFirst = nSize, nSecond = nSize / 2;
    for (size_t i = 0; i + nSep <= nSize; ++i)
        if (std::memcmp(pData + i, kSeparator, nSep) == 0) {
            nFirst = i;
            nSecond = i + nSep;
            break;
        }
    const std::string strFirst = WriteFile("first.mpg", pData, nFirst);
    const std::string strSecond = WriteFile("second.mpg", pData + nSecond, nSize - nSecond);
    RunProgram(strFirst, strSecond);
    return 0;
}
