// SPDX-License-Identifier: MIT
// Template 112: the Disc page, the disc target to check the file against,
// the verdict in a line, the rules in a list (rule, result, measured,
// limit) and the current rule, its figures and its text, below it; the whole-file pass's state
// at the foot.
#include "Resources.h"
#include "TemplateStyles.h"

using namespace tmpl;

namespace {
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "", 73, 7, 130, 9, kBitmap, 0, IDB_LOGO},
    {ControlClass::Static, IDC_STATIC, "Check for:", 7, 24, 40, 8, kText},
    {ControlClass::Combo, IDC_DISC_TARGET, "Disc target", 48, 21, 110, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {ControlClass::Static, IDC_DISC_VERDICT, "", 7, 38, 196, 8, kText},
    {ControlClass::List, IDC_DISC_RULES, "Disc rules", 7, 48, 196, 64, kList},
    {ControlClass::Static, IDC_DISC_RULE_TEXT, "", 7, 114, 196, 27, kText},
    {ControlClass::Static, IDC_PASS_STATUS, "", 7, 143, 196, 8, kText},
};
}  // namespace

const DialogTemplate kDiscPageTemplate = {IDD_DISC_PAGE, "Disc", 210,   154, kPage,    "MS Sans Serif", 8,
                                          false,         0,      false, 1,   kControls};
