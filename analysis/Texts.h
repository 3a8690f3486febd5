// SPDX-License-Identifier: MIT
// Every text and number format that the desktop pages show and orvane-info
// prints, made from the analyses' numbers in this one place, so that the two
// front ends cannot drift apart. Texts are bytes as the pages take them.
#pragma once

#include "AudioHeader.h"

#include <cstdint>
#include <string>

// Rates of the System and Video pages, given in Mbit/s.
std::string MbitPerSecondText(double dMbitPerSecond);    // "1.151 Mbit/s"
std::string KBytePerSecondText(double dMbitPerSecond);   // "140 kByte/s"
// The rate of the Audio page, given in kbit/s.
std::string KbitPerSecondText(unsigned nKbitPerSecond);  // "128 kbit/s"
std::string AudioKBytePerSecondText(unsigned nKbitPerSecond);  // "15.62 kByte/s"
// Counts and sizes shown as plain numbers: width, height, bounds, streams.
std::string NumberText(long nValue);                     // "352"
// The caption of the unit button: what pressing it switches to.
const char* UnitButtonCaption(bool bShowingBytes);       // "->Bytes" or "->bits"

// Audio
extern const char kInvalidAudioHeaderText[];
std::string SampleFreqText(const char* pszKHz);          // "44.1 kHz"
const char* CodingStdText(AudioCodingStd nStd);          // "1", "2", "2.5"
const char* LayerText(uint8_t nLayer);                   // "I" to "III"; nullptr for 0
const char* ModeText(AudioMode nMode);                   // "Joint stereo", ...
// Joint stereo: the bands coded apart, by mode extension.
unsigned BandCount(uint8_t nModeExtension);              // 4, 8, 12, 16
std::string BandsText(unsigned nBands);                  // "8 bands"

// Video
// By frame_rate_code; nullptr outside 1 to 8.
const char* FrameRateText(unsigned nFrameRateCode);      // "25 fps"
// Frames per second by frame_rate_code; 0 outside 1 to 8.
double FrameRateValue(unsigned nFrameRateCode);
// vbv_buffer_size_value counts units of 16 kbit: 2 kByte each.
unsigned VbvSizeKByte(unsigned nVbvValue);
std::string VbvSizeText(unsigned nVbvValue);             // "40 kByte"
