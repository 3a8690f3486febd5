// SPDX-License-Identifier: MIT
// The Rate page: the video bit rate over time per group of pictures (and
// a multiplex's rate), its average, peak and the disc target's limit as
// lines, and below it the video buffer's lowest fill; all from the
// whole-file pass, which the page waits for.
#pragma once

#include "Platform.h"

#include "RateGraph.h"

class CRatePage : public CPropertyPage {
public:
    static const CRuntimeClass classCRatePage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCRatePage; }

    CRatePage();
    ~CRatePage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    // Shows the sheet's whole-file pass as it stands, the graphs once it
    // has ended; again after the disc target changed.
    void ShowFilePass();

    // Where the graphs go: below the line at the top, within the page.
    CRect GraphArea() const;

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
};
