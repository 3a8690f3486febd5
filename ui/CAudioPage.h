// The Audio page, "Audio 01": one MPEG audio frame header with its indicators and bar.
// Its analysis and painting are still to come; the hooks below are where
// they go.
#pragma once

#include "Platform.h"

class CAudioPage : public CPropertyPage {
public:
    static const CRuntimeClass classCAudioPage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCAudioPage; }

    CAudioPage();
    ~CAudioPage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Runs when the page's window is made, before OnInitDialog.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
};
