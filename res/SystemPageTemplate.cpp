// SPDX-License-Identifier: MIT
// Template 110: the System page. The bitrate bar is painted to the left of
// these controls.
#include "Resources.h"
#include "TemplateStyles.h"

using namespace tmpl;

namespace {
constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "", 73, 7, 130, 9, kBitmap, 0, IDB_LOGO},
    {ControlClass::Static, IDC_RATE_BOUND, "1.53 Mbit/s", 43, 99, 49, 8, kText},
    {ControlClass::Button, IDC_SYSTEM_UNIT, "->bytes", 95, 96, 31, 14, kButton},
    {ControlClass::Static, IDC_STATIC, "Audio_bound:", 140, 58, 45, 8, kText},
    {ControlClass::Static, IDC_STATIC, "Video_bound:", 140, 73, 45, 8, kText},
    {ControlClass::Edit, IDC_AUDIO_BOUND, "", 188, 56, 15, 12, kReadOnlyEdit},
    {ControlClass::Edit, IDC_VIDEO_BOUND, "", 188, 71, 15, 12, kReadOnlyEdit},
    {ControlClass::Static, IDC_FIXED, "Fixed bitrate", 146, 100, 39, 8, kIndicator},
    {ControlClass::Static, IDC_SYSTEM_CSPS, "CSPS", 146, 110, 20, 8, kIndicator},
    {ControlClass::Static, IDC_AUDIO_LOCK, "Audio lock", 146, 120, 34, 8, kIndicator},
    {ControlClass::Static, IDC_VIDEO_LOCK, "Video lock", 146, 130, 34, 8, kIndicator},
    {ControlClass::Button, IDC_STATIC, "Flags", 138, 87, 65, 60, kGroup},
    {ControlClass::Button, IDC_STATIC, "Bitrate", 39, 88, 91, 26, kGroup},
    {ControlClass::Static, IDC_STATIC, "# stream id's in header:", 112, 44, 74, 8, kText},
    {ControlClass::Edit, IDC_STREAM_COUNT, "", 188, 41, 15, 12, kReadOnlyEdit},
    {ControlClass::Static, IDC_STATIC, "NOTE! In case of VideoCD, there\nis one header for each stream.", 96, 23, 107,
     16, kText},
};
}  // namespace

const DialogTemplate kSystemPageTemplate = {IDD_SYSTEM_PAGE, "System", 210,   154, kPage,    "MS Sans Serif", 8,
                                            false,           0,        false, 1,   kControls};
