// SPDX-License-Identifier: MIT
// What orvane-info tells beyond the pages: the streams of an MPEG-2 program
// stream, and the video stream's MPEG version, profile and level, chroma
// format, scan and aspect ratio, and the meaning of a Layer III mode
// extension. The JSON holds them all, null where they do not apply; the text
// form shows the latter ones only with --details.
#pragma once

#include "InfoReport.h"

#include <string>

struct AudioHeaderInfo;
struct SequenceHeaderInfo;
struct SystemHeaderInfo;

// The streams an MPEG-2 program stream's walk met; null for MPEG-1.
void AddProgramStreams(Json& j, const SystemHeaderInfo& info);
void AddVideoDetails(Json& j, const SequenceHeaderInfo& info);
void AddAudioDetails(Json& j, const AudioHeaderInfo& info);

// The text report's lines for them, behind each section's own.
void ProgramStreamLines(std::string& s, const Json& j);
void VideoDetailLines(std::string& s, const Json& j, bool bDetails);
// The Mode line's text, with the mode extension's meaning where it is given.
std::string AudioModeText(const Json& j, const std::string& strPageMode, bool bDetails);
