// SPDX-License-Identifier: MIT
// What the first bytes of a just-opened file say it holds.
#pragma once

#include <string>

class CFile;
struct StreamLayout;

enum FileKind {
    FileKindAudio,   // bare MPEG audio, or MPEG audio inside a RIFF file
    FileKindVideo,   // bare MPEG video
    FileKindSystem,  // MPEG system stream
    FileKindNotMpeg,
};

// Reads the first four bytes into abFirst and decides the kind; sets
// m_nAudioOffset for audio and m_nVideoOffset for video. The file must stand
// at offset 0. A file shorter than four bytes is not MPEG; the bytes it does
// not hold read as zero.
FileKind DetectFileKind(CFile& file, StreamLayout& layout, unsigned char abFirst[4]);

// The report shown for a file that is not MPEG.
std::string FormatNotMpegReport(const unsigned char abFirst[4]);
