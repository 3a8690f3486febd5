// SPDX-License-Identifier: MIT
// The controls of a dialog template as Qt widgets: static texts, bitmaps,
// etched lines and grey frames; push buttons and group boxes; read-only
// edits of one line or several.
#pragma once

#include "CWnd.h"
#include "DialogTemplate.h"
#include "DialogUnits.h"

#include <memory>

// Makes the control as a child of the dialog's widget, at its place in
// pixels. Buttons send WM_COMMAND with BN_CLICKED to the dialog.
std::unique_ptr<CWnd> CreateControl(const DialogControl& control, CWnd* pDialog, const DialogUnits& units);
