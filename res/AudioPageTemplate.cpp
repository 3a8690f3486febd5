// SPDX-License-Identifier: MIT
// Template 108: the Audio page. Every value of a field has its own label,
// created disabled; the scale on the left frames the bitrate bar.
#include "Resources.h"
#include "TemplateStyles.h"

using namespace tmpl;

namespace {
constexpr DialogControl kControls[] = {
    {ControlClass::Static, IDC_STATIC, "MPEG layer:", 132, 22, 40, 8, kText},
    {ControlClass::Static, IDC_LAYER_I, "I", 179, 22, 8, 8, kIndicator},
    {ControlClass::Static, IDC_LAYER_II, "II", 187, 22, 8, 8, kIndicator},
    {ControlClass::Static, IDC_LAYER_III, "III", 197, 22, 8, 8, kIndicator},
    {ControlClass::Static, IDC_STATIC, "Sample freq.:", 155, 51, 42, 8, kText},
    {ControlClass::Static, IDC_SAMPLE_FREQ, "11.025 kHz", 158, 61, 38, 8, kText},
    {ControlClass::Static, IDC_MONO, "Mono", 137, 89, 19, 8, kIndicator},
    {ControlClass::Static, IDC_STEREO, "Stereo", 137, 99, 22, 8, kIndicator},
    {ControlClass::Static, IDC_DUAL, "Dual channel", 137, 109, 43, 8, kIndicator},
    {ControlClass::Static, IDC_JOINT, "Joint stereo:", 137, 125, 39, 8, kIndicator},
    {ControlClass::Static, IDC_BANDS_4, "4", 139, 135, 8, 8, kIndicator},
    {ControlClass::Static, IDC_BANDS_8, "8", 147, 135, 8, 8, kIndicator},
    {ControlClass::Static, IDC_BANDS_12, "12", 155, 135, 8, 8, kIndicator},
    {ControlClass::Static, IDC_BANDS_16, "16", 166, 135, 8, 8, kIndicator},
    {ControlClass::Static, IDC_BANDS, "bands", 178, 135, 20, 8, kIndicator},
    {ControlClass::Button, IDC_STATIC, "Mode", 131, 77, 72, 70, kGroup},
    {ControlClass::Static, IDC_STATIC, "0", 9, 141, 8, 8, kText},
    {ControlClass::Static, IDC_STATIC, "64", 5, 103, 9, 8, kText},
    {ControlClass::Static, IDC_STATIC, "96", 5, 85, 9, 8, kText},
    {ControlClass::Static, IDC_STATIC, "128", 1, 64, 13, 8, kText},
    {ControlClass::Static, IDC_STATIC, "160", 1, 45, 13, 8, kText},
    {ControlClass::Static, IDC_STATIC, "192", 1, 24, 13, 8, kText},
    {ControlClass::Static, IDC_STATIC, "224", 1, 5, 13, 8, kText},
    {ControlClass::Static, IDC_STATIC, "", 14, 8, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 28, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 48, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 67, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 88, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 107, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 127, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 14, 145, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "VideoCD", 39, 5, 29, 8, kText},
    {ControlClass::Static, IDC_STATIC, "", 32, 8, 5, 1, kEtched},
    {ControlClass::Static, IDC_STATIC, "", 73, 7, 130, 9, kBitmap, 0, IDB_LOGO},
    {ControlClass::Static, IDC_STATIC, "32", 5, 123, 9, 8, kText},
    {ControlClass::Static, IDC_AUDIO_BITRATE, "0 Mbit/s", 43, 58, 48, 8, kText},
    {ControlClass::Button, IDC_AUDIO_UNIT, "->bytes", 92, 55, 31, 14, kButton},
    {ControlClass::Button, IDC_STATIC, "Audio bitrate", 39, 47, 89, 26, kGroup},
    {ControlClass::Static, IDC_STATIC, "Coding std:", 131, 34, 36, 8, kText},
    {ControlClass::Static, IDC_STD_1, "1", 171, 34, 8, 8, kIndicator},
    {ControlClass::Static, IDC_STD_2, "2", 181, 34, 8, 8, kIndicator},
    {ControlClass::Static, IDC_STD_25, "2.5", 192, 34, 11, 8, kIndicator},
    {ControlClass::Button, IDC_STATIC, "Flags", 66, 77, 61, 59, kGroup},
    {ControlClass::Static, IDC_COPYRIGHT, "Copyright", 72, 88, 30, 8, kIndicator},
    {ControlClass::Static, IDC_ORIGINAL, "Original", 72, 98, 24, 8, kIndicator},
    {ControlClass::Static, IDC_PADDING, "Padding", 72, 109, 27, 8, kIndicator},
    {ControlClass::Static, IDC_PROTECTION, "Protection bit", 72, 118, 42, 8, kIndicator},
    {ControlClass::Button, IDC_AUDIO_BAR_FRAME, "", 17, 4, 16, 143, kGroup},
};
}  // namespace

const DialogTemplate kAudioPageTemplate = {IDD_AUDIO_PAGE, "Audio 01", 210,   154, kPage,    "MS Sans Serif", 8,
                                           false,          0,          false, 1,   kControls};
