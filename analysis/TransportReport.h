// SPDX-License-Identifier: MIT
// The report shown for a transport stream that holds nothing the pages show.
#pragma once

#include "TransportStream.h"

#include <string>

// The streams the pages show: the first MPEG-1/2 video and audio stream that
// the map table lists, or, without one in reach, that were found by their
// packets.
inline bool TransportHasVideo(const TransportStreamInfo& info) {
    return info.video.bFound || info.video.nStreamType != 0;
}
inline bool TransportHasAudio(const TransportStreamInfo& info) {
    return info.audio.bFound || info.audio.nStreamType != 0;
}

// "0x0100"
std::string PidText(uint16_t nPid);
// "H.264 video (PID 0x0100), AAC audio (PID 0x0101)"; "no elementary stream"
// when the map table was not read.
std::string TransportStreamsText(const TransportStreamInfo& info);
// What the file is, in that report.
extern const char kTransportWithoutPagesText[];  // "MPEG transport stream without ..."
// The report for a transport stream with neither: the alarm line, what the
// file is, an empty line and the streams it holds.
std::string FormatTransportReport(const TransportStreamInfo& info);
