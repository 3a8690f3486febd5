// SPDX-License-Identifier: MIT
// What the first bytes of a just-opened file say it holds.
#pragma once

#include <string>

class CFile;
struct StreamLayout;

enum FileKind {
    FileKindAudio,      // bare MPEG audio, or MPEG audio inside a RIFF file
    FileKindVideo,      // bare MPEG video
    FileKindSystem,     // MPEG system stream
    FileKindTransport,  // MPEG-2 transport stream of 188-, 192- or 204-byte packets
    FileKindNotMpeg,
};

// Reads the first four bytes into abFirst and decides the kind; sets
// m_nAudioOffset for audio and m_nVideoOffset for video. The file must stand
// at offset 0. A file shorter than four bytes is not MPEG; the bytes it does
// not hold read as zero.
//
// Beyond the four signatures: a file that begins with ID3v2 tags is audio
// when a frame follows them; the chunks of a RIFF file are walked (a WAVE
// holding MPEG audio: the first frame in its data chunk; any other WAVE is
// not MPEG, and pstrNote gets a line naming its format; a CDXA track file is
// a system stream, the file standing just after its first pack start code).
// A file that is none of these is a transport stream when the sync byte
// stands at its first three packet starts; both offsets are then 0, the
// start of the payloads that the transport analysis takes out of the packets.
FileKind DetectFileKind(CFile& file, StreamLayout& layout, unsigned char abFirst[4], std::string* pstrNote = nullptr);

// The report shown for a file that is not MPEG; a note from DetectFileKind
// goes on a line of its own at the end.
std::string FormatNotMpegReport(const unsigned char abFirst[4], const std::string& strNote = std::string());
