// SPDX-License-Identifier: MIT
// What screen readers are told beyond the visible texts: which static text
// labels a value field (its buddy, whose text becomes the field's name), and
// what a control's state means (its description, such as what a lit
// indicator says). Registered per dialog template with the program's
// resources and applied when a window is made from the template.
#pragma once

#include <vector>

class QWidget;

struct AccessibleLabel {
    const char* pszLabel;  // the text of the static that labels
    int nField;            // the control it labels
};

struct AccessibleDescription {
    int nID;
    const char* pszDescription;
};

void RegisterAccessibleTexts(int nTemplateID, std::vector<AccessibleLabel> labels,
                             std::vector<AccessibleDescription> descriptions);

class CWnd;
// Gives the dialog's controls the labels and descriptions of its template.
void ApplyAccessibleTexts(CWnd* pDialog, int nTemplateID);

// A painted part of a window that a screen reader should see (a bar drawn
// by a paint handler): an invisible child over the rectangle, as an image
// with a name and a description. Made at the first call, updated after.
void DescribePaintedArea(QWidget* pWindow, int x, int y, int cx, int cy, const char* pszName,
                         const char* pszDescription);
