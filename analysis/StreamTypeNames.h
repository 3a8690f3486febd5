// SPDX-License-Identifier: MIT
// What the stream_type of a transport stream's program map says a stream is.
#pragma once

#include <cstdint>

constexpr uint8_t kStreamTypeMpeg1Video = 0x01;
constexpr uint8_t kStreamTypeMpeg2Video = 0x02;
constexpr uint8_t kStreamTypeMpeg1Audio = 0x03;
constexpr uint8_t kStreamTypeMpeg2Audio = 0x04;
constexpr uint8_t kStreamTypePrivatePes = 0x06;

inline bool IsMpegVideoStreamType(uint8_t nType) {
    return nType == kStreamTypeMpeg1Video || nType == kStreamTypeMpeg2Video;
}
inline bool IsMpegAudioStreamType(uint8_t nType) {
    return nType == kStreamTypeMpeg1Audio || nType == kStreamTypeMpeg2Audio;
}

// What a program's descriptors add to the stream type: the format they
// register or the coding they describe. Private types (0x06, 0x80 and up)
// mean nothing without them.
enum StreamHint : uint8_t {
    StreamHintNone,
    StreamHintBluRay,  // the program registers "HDMV": Blu-ray's private types
    StreamHintAc3,
    StreamHintEac3,
    StreamHintDts,
    StreamHintAac,
    StreamHintHevc,
    StreamHintSubtitles,
    StreamHintTeletext,
};

// The stream's name as the report writes it, for instance "H.264 video";
// never empty.
const char* StreamTypeName(uint8_t nType, StreamHint nHint);
