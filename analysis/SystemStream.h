// SPDX-License-Identifier: MIT
// The system header of an MPEG-1 system stream and the search for its first
// audio and video packets.
#pragma once

#include <cstdint>
#include <functional>

class CFile;
struct StreamLayout;

struct SystemHeaderInfo {
    double dRateBound = 0.0;   // Mbit/s
    int32_t nStreamCount = 0;  // from header_length; negative for a short length
    unsigned nAudioBound = 0;
    int bFixed = 0;
    int bCSPS = 0;
    int bAudioLock = 0;
    int bVideoLock = 0;
    unsigned nVideoBound = 0;
    int bAudioFound = 0;       // m_nAudioOffset was set
    int bVideoFound = 0;       // m_nVideoOffset was set
};

// Shows a message text to the user.
using ReportFunction = std::function<void(const char* pszText)>;

// The file must stand just after the pack start code at offset 0. Reads the
// system header at offsets 16 to 23, then examines at most 30 start codes
// for the first audio and video packets and sets the layout's offsets for
// those found.
SystemHeaderInfo AnalyzeSystemStream(CFile& file, StreamLayout& layout, const ReportFunction& report);

// The file stands just after the four start-code bytes of an audio packet.
// Accepted: the file stands at the packet's first data byte. Rejected: just
// after the byte that failed, or at the end of the file when it ended inside
// the header.
bool ParseAudioPacketHeader(CFile& file);
