// SPDX-License-Identifier: MIT
// Our fonts run a few per cent wider than the ones the templates were laid
// out with. A text line wider than its label gets tighter letter spacing
// (up to a pixel less a letter) rather than being cut or wrapped, so the
// label keeps its place and size.
#pragma once

class QLabel;

void FitLabelText(QLabel* pLabel);
