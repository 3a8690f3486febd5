// SPDX-License-Identifier: MIT
// Where the later analyses of the open file begin.
#pragma once

#include <cstdint>

struct StreamLayout {
    // File offsets, 64-bit so that a packet past 2 GiB or 4 GiB keeps its place.
    int64_t m_nVideoOffset;  // the video analysis searches for the sequence header from here
    int64_t m_nAudioOffset;  // the audio frame header that the Audio page decodes lies here
};
