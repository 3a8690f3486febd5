// SPDX-License-Identifier: MIT
// What the pages tell screen readers beside their visible texts: the label
// of each value field, and what each indicator means when it is lit.
#include "Resources.h"

#include "AccessibleTexts.h"
#include "ControlIds.h"

void RegisterPageAccessibleTexts() {
    RegisterAccessibleTexts(IDD_AUDIO_PAGE, {{"Sample freq.:", IDC_SAMPLE_FREQ}},
                            {
                                {IDC_STD_1, "Coding standard MPEG-1"},
                                {IDC_STD_2, "Coding standard MPEG-2"},
                                {IDC_STD_25, "Coding standard MPEG-2.5"},
                                {IDC_LAYER_I, "Layer I"},
                                {IDC_LAYER_II, "Layer II"},
                                {IDC_LAYER_III, "Layer III"},
                                {IDC_MONO, "Channel mode mono"},
                                {IDC_STEREO, "Channel mode stereo"},
                                {IDC_DUAL, "Channel mode dual channel"},
                                {IDC_JOINT, "Channel mode joint stereo"},
                                {IDC_BANDS_4, "Joint stereo from band 4"},
                                {IDC_BANDS_8, "Joint stereo from band 8"},
                                {IDC_BANDS_12, "Joint stereo from band 12"},
                                {IDC_BANDS_16, "Joint stereo from band 16"},
                                {IDC_BANDS, "Joint stereo bands shown"},
                                {IDC_COPYRIGHT, "Copyright bit set"},
                                {IDC_ORIGINAL, "Original bit set"},
                                {IDC_PADDING, "Padding bit set"},
                                {IDC_PROTECTION, "Protection bit set"},
                            });
    RegisterAccessibleTexts(IDD_VIDEO_PAGE, {{"VBV buffer size:", IDC_VBV}, {"User data:", IDC_USER_DATA}},
                            {
                                {IDC_LOAD_MATRIX, "Load intra quantiser matrix flag set"},
                                {IDC_VIDEO_CSPS, "Constrained parameters flag set"},
                                {IDC_USER_DATA_LABEL, "User data follow the sequence header"},
                            },
                            {{IDC_WIDTH, "Width"}, {IDC_HEIGHT, "Height"}, {IDC_FRAME_RATE, "Frame rate"}});
    RegisterAccessibleTexts(IDD_SYSTEM_PAGE,
                            {{"Audio_bound:", IDC_AUDIO_BOUND},
                             {"Video_bound:", IDC_VIDEO_BOUND},
                             {"# stream id's in header:", IDC_STREAM_COUNT}},
                            {
                                {IDC_FIXED, "Fixed bitrate flag set"},
                                {IDC_SYSTEM_CSPS, "Constrained parameters flag set"},
                                {IDC_AUDIO_LOCK, "Audio lock flag set"},
                                {IDC_VIDEO_LOCK, "Video lock flag set"},
                            });
    // The page's Cancel is not the sheet's: it is heard by what it stops.
    RegisterAccessibleTexts(IDD_STREAMS_PAGE, {}, {}, {{IDC_PASS_CANCEL, "Cancel reading the whole file"}});
    // A drop-down list is heard by its entry and labelled by its label.
    RegisterAccessibleTexts(IDD_DISC_PAGE, {{"Check for:", IDC_DISC_TARGET}}, {});
}
