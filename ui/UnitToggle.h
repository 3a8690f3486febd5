// SPDX-License-Identifier: MIT
// The unit button of the Audio, System and Video pages: each press switches
// the rate text between bits and bytes.
#pragma once

#include <string>

class CWnd;

// Flips bShowBytes and shows the rate in the unit now chosen on the text
// control, and on the button the unit the next press switches to.
void ToggleRateUnit(CWnd& page, int& bShowBytes, int nButtonId, int nTextId, const std::string& strBits,
                    const std::string& strBytes);
