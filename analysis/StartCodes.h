// SPDX-License-Identifier: MIT
// The start codes (00 00 01 and a code byte) and stream-id ranges the
// analyses know, named once.
#pragma once

#include <cstdint>

// The three bytes every start code begins with.
constexpr uint8_t kStartCodePrefix[3] = {0x00, 0x00, 0x01};

// Video
constexpr uint8_t kUserDataCode = 0xB2;
constexpr uint8_t kSequenceHeaderCode = 0xB3;

// System
constexpr uint8_t kPackStartCode = 0xBA;
// Code bytes from here up start packets, pack and system headers of a
// system stream (those below are the video layer's own).
constexpr uint8_t kFirstStreamCode = 0x40;

// Packet stream ids, by their upper four bits: 0xC0 to 0xCF for audio,
// 0xE0 to 0xEF for video.
constexpr bool IsAudioStreamId(uint8_t nCode) { return (nCode >> 4) == 0xC; }
constexpr bool IsVideoStreamId(uint8_t nCode) { return (nCode >> 4) == 0xE; }

// The wider ranges of the PES packets in a transport stream: 0xC0 to 0xDF
// MPEG audio, 0xE0 to 0xEF MPEG video.
constexpr bool IsPesAudioStreamId(uint8_t nCode) { return nCode >= 0xC0 && nCode <= 0xDF; }
constexpr bool IsPesVideoStreamId(uint8_t nCode) { return nCode >= 0xE0 && nCode <= 0xEF; }
// PES packets whose data follow the length field at once, without the
// optional header: program stream map, padding, private stream 2, ECM, EMM,
// directory, DSM-CC, H.222.1 type E.
constexpr bool HasNoPesHeader(uint8_t nCode) {
    return nCode == 0xBC || nCode == 0xBE || nCode == 0xBF || nCode == 0xF0 || nCode == 0xF1 || nCode == 0xFF ||
           nCode == 0xF2 || nCode == 0xF8;
}

// Whether the four bytes at b are 00 00 01 and nCode.
constexpr bool IsStartCode(const unsigned char* b, uint8_t nCode) {
    return b[0] == kStartCodePrefix[0] && b[1] == kStartCodePrefix[1] && b[2] == kStartCodePrefix[2] && b[3] == nCode;
}
