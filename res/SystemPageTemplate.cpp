// Template 110: the System page. The bitrate bar is painted to the left of
// these controls.
#include "Resources.h"
#include "TemplateStyles.h"

using namespace tmpl;

namespace {
constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "", 73, 7, 130, 9, kBitmap, 0, IDB_LOGO},
    {ControlClass::Static, 1049, "1.53 Mbit/s", 43, 99, 49, 8, kText},
    {ControlClass::Button, 1050, "->bytes", 95, 96, 31, 14, kButton},
    {ControlClass::Static, IDC_STATIC, "Audio_bound:", 140, 58, 45, 8, kText},
    {ControlClass::Static, IDC_STATIC, "Video_bound:", 140, 73, 45, 8, kText},
    {ControlClass::Edit, 1051, "", 188, 56, 15, 12, kReadOnlyEdit},
    {ControlClass::Edit, 1020, "", 188, 71, 15, 12, kReadOnlyEdit},
    {ControlClass::Static, 1042, "Fixed bitrate", 146, 100, 39, 8, kIndicator},
    {ControlClass::Static, 1043, "CSPS", 146, 110, 20, 8, kIndicator},
    {ControlClass::Static, 1044, "Audio lock", 146, 120, 34, 8, kIndicator},
    {ControlClass::Static, 1045, "Video lock", 146, 130, 34, 8, kIndicator},
    {ControlClass::Button, IDC_STATIC, "Flags", 138, 87, 65, 60, kGroup},
    {ControlClass::Button, IDC_STATIC, "Bitrate", 39, 88, 91, 26, kGroup},
    {ControlClass::Static, IDC_STATIC, "# stream id's in header:", 112, 44, 74, 8, kText},
    {ControlClass::Edit, 1052, "", 188, 41, 15, 12, kReadOnlyEdit},
    {ControlClass::Static, IDC_STATIC, "NOTE! In case of VideoCD, there\nis one header for each stream.", 96, 23, 107, 16,
     kText},
};
} // namespace

const DialogTemplate kSystemPageTemplate = {
    IDD_SYSTEM_PAGE, "System", 210, 154, kPage, "MS Sans Serif", 8, false, 0, false, 1, kControls};
