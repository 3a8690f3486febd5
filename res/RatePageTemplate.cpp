// SPDX-License-Identifier: MIT
// Template 113: the Rate page, a line on what the graphs below it show (or
// that they come with the whole-file pass); the page paints the graphs.
#include "Resources.h"
#include "TemplateStyles.h"

using namespace tmpl;

namespace {
constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "", 73, 7, 130, 9, kBitmap, 0, IDB_LOGO},
    {ControlClass::Static, IDC_RATE_STATUS, "", 7, 22, 196, 8, kText},
};
}  // namespace

const DialogTemplate kRatePageTemplate = {IDD_RATE_PAGE, "Rate", 210,   154, kPage,    "MS Sans Serif", 8,
                                          false,         0,      false, 1,   kControls};
