// The Video page, "Video 01": the sequence header, its bitrate bar and user data.
// Its analysis and painting are still to come; the hooks below are where
// they go.
#pragma once

#include "Platform.h"

class CVideoPage : public CPropertyPage {
public:
    static const CRuntimeClass classCVideoPage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCVideoPage; }

    CVideoPage();
    ~CVideoPage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Runs when the page's window is made, before OnInitDialog.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
};
