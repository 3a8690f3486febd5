// SPDX-License-Identifier: MIT
// The application: makes the page objects and the sheet, runs the sheet
// with the file named on the command line and ends when it closes.
#pragma once

#include "Platform.h"

class CAudioPage;
class CDiscPage;
class CMuxPage;
class CRatePage;
class CStreamsPage;
class CVideoPage;

class CAnalyzerApp : public CWinApp {
public:
    CAnalyzerApp();
    ~CAnalyzerApp() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    // Returns FALSE: the program ends when the sheet has closed.
    BOOL InitInstance() override;

    CVideoPage* m_pVideoPage = nullptr;
    CAudioPage* m_pAudioPage = nullptr;
    CMuxPage* m_pMuxPage = nullptr;
    CStreamsPage* m_pStreamsPage = nullptr;
    CDiscPage* m_pDiscPage = nullptr;
    CRatePage* m_pRatePage = nullptr;
};

// The running application as ours.
CAnalyzerApp* GetAnalyzerApp();
