// SPDX-License-Identifier: MIT
#include "CWinApp.h"

#include "CFont.h"

#include "CWnd.h"
#include "DisplayCheck.h"
#include "FontConfigAhead.h"
#include "ModalSeam.h"
#include "NothingKept.h"
#include "ResourceTable.h"
#include "UncoverPaints.h"
#include "Version.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <QTimer>

#include <cerrno>
#include <optional>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef ORVANE_PROGRAM_NAME
#define ORVANE_PROGRAM_NAME "orvane"
#endif

namespace {
CWinApp* g_pApp = nullptr;

const char kUsage[] = "Usage: " ORVANE_PROGRAM_NAME " [FILE]\n"
                      "Shows the technical properties of an MPEG audio, video or system stream file.\n"
                      "FILE may contain blanks unquoted; '" ORVANE_PROGRAM_NAME " -- NAME' opens a file whose name\n"
                      "begins with a dash.\n"
                      "\n"
                      "  --help     show this help and exit\n"
                      "  --version  show the version and exit\n";
}  // namespace

// The program file's name as it was built, whatever the file is called now:
// the name the desktop file, the window class and the boxes go by.
CWinApp::CWinApp(LPCTSTR lpszAppName) {
    m_strAppName = lpszAppName ? std::string(lpszAppName) : std::string(ORVANE_PROGRAM_NAME);
    m_pszAppName = m_strAppName.c_str();
    m_lpCmdLine = m_strCmdLine.data();
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
}

const MessageMap& CWinApp::GetThisMessageMap() {
    static const MessageMap map(&CCmdTarget::GetThisMessageMap(), {});
    return map;
}

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::OnHelp() { GetModalSeam().ShowHelp(AfxGetMainWnd()); }

void CWinApp::SetCommandLine(int argc, char** argv) {
    std::string tail;
    // A first "--" only ends the options: "-- --help" names the file --help.
    int nFirst = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    for (int i = nFirst; i < argc; ++i) {
        if (i > nFirst) tail += ' ';
        tail += argv[i];
    }
    SetCommandLine(tail);
}

void CWinApp::SetCommandLine(const std::string& strTail) {
    m_strCmdLine = strTail;
    m_lpCmdLine = m_strCmdLine.data();
}

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

void AfxEnableControlContainer() {}

static int ShowAppMessageBox(const CString& strText, UINT nType) {
    CWnd* pMain = AfxGetMainWnd();
    CWinApp* pApp = AfxGetApp();
    MessageBoxRequest request{pMain && pMain->GetWidget() ? pMain : nullptr, strText,
                              CString(pApp ? pApp->m_pszAppName : "orvane"), nType};
    int nResult = GetModalSeam().MessageBox(request);
    // The box over the main window has gone. (Its main window may have gone
    // while the box was up.)
    if (CWnd* pNow = AfxGetMainWnd()) RepaintUncovered(pNow->GetWidget());
    return nResult;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    CString strText(lpszText);
    CWnd* pPainting = CWnd::GetPaintingWindow();
    if (!pPainting) return ShowAppMessageBox(strText, nType);
    // A modal loop inside a paint would repaint the page under the box and
    // raise it again: show it when the paint is over, once.
    if (pPainting->RememberPaintReport(strText.str()))
        QTimer::singleShot(0, qApp, [strText, nType] { ShowAppMessageBox(strText, nType); });
    return IDOK;
}

namespace {
// The window icon is no part of the first paint: the image is read and set
// on every window (the shown ones too) once the first window has been
// painted and flushed, in the pass the paint came in.
class IconAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint && pWatched->isWidgetType() &&
            static_cast<QWidget*>(pWatched)->isWindow()) {
            qApp->removeEventFilter(this);
            // From a pixmap: a QIcon made from a file name would load every
            // image plugin to find out what the file is.
            QTimer::singleShot(0, qApp,
                               [] { QApplication::setWindowIcon(QIcon(LoadImageResource(GetApplicationIcon()))); });
            deleteLater();
        }
        return false;
    }
};
}  // namespace

int AfxWinMain(int argc, char** argv) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return 1;
    // --help and --version only as the one argument; any other line is a
    // file name.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", ORVANE_PROGRAM_NAME, ORVANE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The whole tail is the file name: Qt must not take "-style" or
    // "-display" out of it, so it sees only the program's name, which is
    // also the window class's instance name.
    pApp->SetCommandLine(argc, argv);
    AvoidAutolaunchedSessionBus();
    if (!CanOpenAWindow()) {
        std::fprintf(stderr, "%s: cannot open a window: no X display (orvane-info prints the same report)\n",
                     ORVANE_PROGRAM_NAME);
        return 1;
    }
    int nQtArgc = 1;
    char szProgram[] = ORVANE_PROGRAM_NAME;
    char* qtArgv[] = {szProgram, nullptr};
    std::optional<RuntimeDirForStartUp> runtimeDir(std::in_place);
    FontListAhead fontList;
    QApplication app(nQtArgc, qtArgv);
    fontList.ApplicationMade();
    // The thread is done before the application goes, whichever way out.
    struct FontListJoined {
        FontListAhead& list;
        ~FontListJoined() { list.Join(); }
    } fontListJoined{fontList};
    runtimeDir.reset();
    EndDisplayCheck();
    KeepNoQtSettings();
    // The page font for the program's dialogs and boxes: a line edit lays out
    // its first text in the application's font before it takes the page's,
    // and matching and loading that second face only for it is a good part
    // of the first paint. The help page keeps the desktop's font.
    CFont::KeepDesktopFont(QApplication::font());
    QApplication::setFont(CFont::DialogFont(nullptr, 8));
    QApplication::setApplicationName(QString::fromUtf8(pApp->m_pszAppName));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(pApp->m_pszAppName));
    if (*GetApplicationIcon()) qApp->installEventFilter(new IconAfterFirstPaint(qApp));
    if (!pApp->InitInstance()) return 0;
    return QApplication::exec();
}
