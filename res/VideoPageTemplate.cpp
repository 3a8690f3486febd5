// SPDX-License-Identifier: MIT
// Template 109: the Video page, an extended template. The grey frame stands
// for the picture: width on its top edge, height on its right, frame rate inside.
#include "Resources.h"
#include "TemplateStyles.h"

using namespace tmpl;

namespace {
constexpr DWORD kUserDataBox = WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "", 152, 26, 47, 35, kGreyFrame, WS_EX_STATICEDGE},
    {ControlClass::Static, IDC_HEIGHT, "0", 192, 38, 15, 8, kText, WS_EX_TRANSPARENT},
    {ControlClass::Static, IDC_WIDTH, "0", 168, 23, 16, 8, kText, WS_EX_TRANSPARENT},
    {ControlClass::Static, IDC_STATIC, "", 73, 7, 130, 9, kBitmap, 0, IDB_LOGO},
    {ControlClass::Edit, IDC_USER_DATA, "", 135, 111, 65, 33, kUserDataBox, WS_EX_STATICEDGE},
    {ControlClass::Static, IDC_USER_DATA_LABEL, "User data:", 136, 100, 34, 8, kIndicator},
    {ControlClass::Static, IDC_STATIC, "VBV buffer size:", 97, 36, 51, 8, kText},
    {ControlClass::Static, IDC_FRAME_RATE, "0 fps", 157, 38, 29, 8, kText},
    {ControlClass::Static, IDC_LOAD_MATRIX, "Load matrix", 158, 76, 37, 8, kIndicator},
    {ControlClass::Static, IDC_VIDEO_CSPS, "CSPS", 158, 88, 20, 8, kIndicator},
    {ControlClass::Button, IDC_STATIC, "Flags", 132, 66, 71, 81, kGroup},
    {ControlClass::Static, IDC_VIDEO_BITRATE, "0 Mbit/s", 43, 99, 48, 8, kText},
    {ControlClass::Button, IDC_VIDEO_UNIT, "->bytes", 92, 96, 31, 14, kButton},
    {ControlClass::Button, IDC_STATIC, "Video bitrate", 39, 88, 89, 26, kGroup},
    {ControlClass::Static, IDC_VBV, "Static", 96, 47, 51, 8, kText},
};
}  // namespace

const DialogTemplate kVideoPageTemplate = {IDD_VIDEO_PAGE, "Video 01", 210,   154, kPage,    "MS Sans Serif", 8,
                                           true,           400,        false, 1,   kControls};
