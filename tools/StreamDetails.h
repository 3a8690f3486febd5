// SPDX-License-Identifier: MIT
// What orvane-info tells beyond the pages: the streams of an MPEG-2 program
// stream, and (with --details) the video stream's MPEG version, profile and
// level, chroma format, scan and aspect ratio, and the meaning of a Layer III
// mode extension.
#pragma once

#include "InfoReport.h"

#include <string>

struct AudioHeaderInfo;
struct SequenceHeaderInfo;
struct SystemHeaderInfo;

// The streams an MPEG-2 program stream's walk met; nothing for MPEG-1.
void AddProgramStreams(Json& j, const SystemHeaderInfo& info);
void AddVideoDetails(Json& j, const SequenceHeaderInfo& info);
void AddAudioDetails(Json& j, const AudioHeaderInfo& info);

// The text report's lines for them, behind each section's own.
void ProgramStreamLines(std::string& s, const Json& j);
void VideoDetailLines(std::string& s, const Json& j);
// The Mode line's text, with the mode extension's meaning where it is given.
std::string AudioModeText(const Json& j, const std::string& strPageMode);
