// SPDX-License-Identifier: MIT
// Where the later analyses of the open file begin.
#pragma once

#include <cstdint>

struct StreamLayout {
    int32_t m_nVideoOffset;  // the video analysis searches for the sequence header from here
    int32_t m_nAudioOffset;  // the audio frame header that the Audio page decodes lies here
};
