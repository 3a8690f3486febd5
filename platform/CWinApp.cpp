#include "CWinApp.h"

#include "CWnd.h"
#include "ModalSeam.h"
#include "ResourceTable.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <string>

namespace {
CWinApp* g_pApp = nullptr;

std::string NameWithoutExtension(std::string name) {
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? std::string("orvane") : name;
}
} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    m_strAppName = lpszAppName ? std::string(lpszAppName) : NameWithoutExtension(program_invocation_short_name);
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
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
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
    return GetModalSeam().MessageBox(request);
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

int AfxWinMain(int argc, char** argv) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return 1;
    // The whole tail is the file name: Qt must not take "-style" or
    // "-display" out of it, so it sees only the program's name.
    pApp->SetCommandLine(argc, argv);
    int nQtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(nQtArgc, qtArgv);
    QApplication::setApplicationName(QString::fromUtf8(pApp->m_pszAppName));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(pApp->m_pszAppName));
    // From a pixmap: a QIcon made from a file name would load every image
    // plugin to find out what the file is.
    if (*GetApplicationIcon()) QApplication::setWindowIcon(QIcon(LoadImageResource(GetApplicationIcon())));
    if (!pApp->InitInstance()) return 0;
    return QApplication::exec();
}
