// Decoding of one MPEG audio frame header (four bytes, byte 0 first).
#pragma once

#include <cstdint>

enum AudioCodingStd { CodingStd1, CodingStd2, CodingStd25 };
enum AudioMode { ModeStereo = 0, ModeJointStereo = 1, ModeDualChannel = 2, ModeMono = 3 };

struct AudioHeaderInfo {
    bool bValid = false;
    AudioCodingStd nCodingStd = CodingStd1;
    uint8_t nLayer = 0;            // 1, 2, 3; 0 for the reserved layer code
    bool bProtectionBit = false;   // as stored: set means no CRC follows
    uint8_t nBitrateIndex = 0;
    uint16_t nBitrate = 0;         // kbit/s
    uint8_t nSampleFreqIndex = 0;
    const char* pszSampleFreq = ""; // kHz, without the unit; empty for index 3
    bool bPadding = false;
    AudioMode nMode = ModeStereo;
    uint8_t nModeExtension = 0;    // decoded in every mode
    bool bCopyright = false;
    bool bOriginal = false;
};

// The frame sync (11 bits) is set and the bitrate index is not 15.
bool IsValidAudioHeader(const unsigned char abHeader[4]);
AudioHeaderInfo DecodeAudioHeader(const unsigned char abHeader[4]);
