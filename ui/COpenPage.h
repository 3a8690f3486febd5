// SPDX-License-Identifier: MIT
// The Program page: the file dialog, the drop hint, the product and its
// maker, and Play, which hands the open file to the desktop.
#pragma once

#include "Platform.h"

class COpenPage : public CPropertyPage {
public:
    static const CRuntimeClass classCOpenPage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCOpenPage; }

    COpenPage();
    ~COpenPage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    static constexpr char kFilter[] = "MPEG files|*.mp*;*.dat;*.vbs|All files|*.*||";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOpen();
    void OnPlay();
    void OnPaint();
};
