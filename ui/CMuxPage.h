// SPDX-License-Identifier: MIT
// The System page, "System": the system header of an MPEG system stream,
// with its rate on a bitrate bar. Its analysis finds the first video and
// audio packets and brings in the Video and Audio pages for them.
#pragma once

#include "Platform.h"

#include "CBitrateBar.h"
#include "SystemStream.h"

class CMuxPage : public CPropertyPage {
public:
    static const CRuntimeClass classCMuxPage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMuxPage; }

    CMuxPage();
    ~CMuxPage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    int m_bShowBytes = 0;     // the rate text is in kByte/s
    SystemHeaderInfo m_info;  // the analysis run when the window was made
    BitrateBarInfo m_barInfo{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Runs the analysis and adds the Video and Audio pages it finds.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnToggleUnit();
};
