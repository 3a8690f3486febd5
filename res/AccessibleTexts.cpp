// SPDX-License-Identifier: MIT
// What the pages tell screen readers beside their visible texts: the label
// of each value field, and what each indicator means when it is lit.
#include "Resources.h"

#include "AccessibleTexts.h"

void RegisterPageAccessibleTexts() {
    RegisterAccessibleTexts(IDD_AUDIO_PAGE, {{"Sample freq.:", 1027}}, {
        {1059, "Coding standard MPEG-1"}, {1060, "Coding standard MPEG-2"}, {1061, "Coding standard MPEG-2.5"},
        {1024, "Layer I"}, {1025, "Layer II"}, {1026, "Layer III"},
        {1030, "Channel mode mono"}, {1031, "Channel mode stereo"}, {1032, "Channel mode dual channel"},
        {1033, "Channel mode joint stereo"},
        {1034, "Joint stereo from band 4"}, {1035, "Joint stereo from band 8"},
        {1036, "Joint stereo from band 12"}, {1037, "Joint stereo from band 16"},
        {1038, "Joint stereo bands shown"},
        {1020, "Copyright bit set"}, {1021, "Original bit set"}, {1022, "Padding bit set"},
        {1023, "Protection bit set"},
    });
    RegisterAccessibleTexts(IDD_VIDEO_PAGE, {{"VBV buffer size:", 1058}, {"User data:", 1007}}, {
        {1039, "Load intra quantiser matrix flag set"},
        {1040, "Constrained parameters flag set"},
        {1041, "User data follow the sequence header"},
    });
    RegisterAccessibleTexts(IDD_SYSTEM_PAGE,
        {{"Audio_bound:", 1051}, {"Video_bound:", 1020}, {"# stream id's in header:", 1052}}, {
        {1042, "Fixed bitrate flag set"},
        {1043, "Constrained parameters flag set"},
        {1044, "Audio lock flag set"},
        {1045, "Video lock flag set"},
    });
}
