// SPDX-License-Identifier: MIT
// The application object. The program defines one global instance of a class
// derived from CWinApp; main (AppMain.cpp) makes the Qt application, gives
// the object its command-line tail and runs InitInstance.
#pragma once

#include "CCmdTarget.h"
#include "PlatformTypes.h"

#include <string>

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // With no name the application is named after the program file, without
    // its extension.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    // TRUE runs the message loop afterwards; FALSE ends the program.
    virtual BOOL InitInstance();

    // The standard help command: shows the application's help page.
    void OnHelp();
    BOOL Enable3dControlsStatic() { return TRUE; }

    // The tail is argv[1..] joined with single blanks (the shell has already
    // split the line and removed quotes).
    void SetCommandLine(int argc, char** argv);
    void SetCommandLine(const std::string& strTail);

    LPCTSTR m_pszAppName;
    LPTSTR m_lpCmdLine;
    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_strAppName;
    std::string m_strCmdLine;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
void AfxEnableControlContainer();

// The application's name as caption; owned by the main window. Raised while
// a window paints, the box is shown once the paint has finished and the call
// returns IDOK at once; the same text from the same window's paints is not
// raised again until the window is shown anew.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);

// The program's start: Qt application, command line, InitInstance.
int AfxWinMain(int argc, char** argv);
