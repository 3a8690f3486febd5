// SPDX-License-Identifier: MIT
// Template 106: the Program page.
#include "Resources.h"
#include "TemplateStyles.h"
#include "Version.h"

using namespace tmpl;

namespace {
constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "...or drop file", 50, 9, 40, 8, kText},
    {ControlClass::Button, IDC_OPEN, "&Open...", 7, 7, 38, 15, kButton},
    {ControlClass::Static, IDC_STATIC, "Orvane version " ORVANE_VERSION, 51, 42, 92, 8, kText},
    {ControlClass::Static, IDC_STATIC, "(c) The Orvane project. Free software: MIT licence.", 24, 56, 170, 8, kText},
    {ControlClass::Static, IDC_STATIC, "Sources, help and bug reports: the Orvane project.", 19, 70, 170, 8, kText},
    {ControlClass::Static, IDC_STATIC, "", 7, 137, 133, 10, kBitmap, 0, IDB_LOGO},
    {ControlClass::Button, IDC_PLAY, "Play", 7, 103, 38, 15, kButton | WS_DISABLED},
};
}  // namespace

const DialogTemplate kProgramPageTemplate = {
    IDD_PROGRAM_PAGE, "Program", 210, 154, kPage, "MS Sans Serif", 8, false, 0, false, 1, kControls};
