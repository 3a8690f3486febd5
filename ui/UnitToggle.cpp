// SPDX-License-Identifier: MIT
#include "UnitToggle.h"

#include "CWnd.h"
#include "Texts.h"

void ToggleRateUnit(CWnd& page, int& bShowBytes, int nButtonId, int nTextId, const std::string& strBits,
                    const std::string& strBytes) {
    bShowBytes = bShowBytes ? 0 : 1;
    page.GetDlgItem(nButtonId)->SetWindowText(UnitButtonCaption(bShowBytes != 0));
    page.GetDlgItem(nTextId)->SetWindowText((bShowBytes ? strBytes : strBits).c_str());
}
