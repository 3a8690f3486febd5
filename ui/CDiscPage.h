// SPDX-License-Identifier: MIT
// The Disc page: will the file play from a Video CD, a Super Video CD or a
// DVD. The target that fits best or the one picked in the drop-down list,
// the verdict in a line, each rule in the list with its mark, measured
// figure and limit, and the current rule's text below the list. Rules that
// need the whole-file pass are not measured until it has ended.
#pragma once

#include "Platform.h"

#include "CFilePass.h"

class CDiscPage : public CPropertyPage {
public:
    static const CRuntimeClass classCDiscPage;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDiscPage; }

    CDiscPage();
    ~CDiscPage() override;

    static const MessageMap& GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    // Shows the sheet's whole-file pass as it stands: the rules anew when
    // it has changed state (or bAnew: the target changed), the line at the
    // foot on every step.
    void ShowFilePass(bool bAnew = false);

protected:
    BOOL OnInitDialog() override;
    void OnTargetChange();
    void OnRuleChange();

private:
    // The verdict of the sheet's file against the sheet's target, into the
    // line and the list.
    void ShowVerdict();
    bool m_bColumns = false;
    CFilePass::State m_shownState = CFilePass::State::Idle;
};
