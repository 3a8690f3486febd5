// The System page: the system header of a system stream; its creation brings in the Video and Audio pages.
// Its analysis and painting are still to come; the hooks below are where
// they go.
#pragma once

#include "Platform.h"

class CMuxPage : public CPropertyPage {
public:
    static const CRuntimeClass classCMuxPage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMuxPage; }

    CMuxPage();
    ~CMuxPage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Runs when the page's window is made, before OnInitDialog.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
};
