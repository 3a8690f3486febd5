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

class QLabel;
// Our fonts run a few per cent wider than the ones the templates were laid
// out with. A text line wider than its label gets tighter letter spacing
// (up to a pixel less a letter) rather than being cut or wrapped, so the
// label keeps its place and size.
void FitLabelText(QLabel* pLabel);
