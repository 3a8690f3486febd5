// The first MPEG video sequence header at or after the video offset, and the
// user data that may follow it.
#pragma once

#include "SequenceExtension.h"

#include <string>

class CFile;
struct StreamLayout;

struct SequenceHeaderInfo {
    int bUserData = 0;                  // user data follow the header
    unsigned char abHeader[8] = {};     // the eight bytes after 00 00 01 B3
    double dBitRate = 0.0;              // Mbit/s
    std::string strUserData;            // bytes taken as characters
    std::string strWidth;
    std::string strHeight;
    std::string strFrameRate;           // kept from an earlier run for codes outside 1 to 8
    std::string strBitRate;
    std::string strVbvSize;
    // MPEG-2: the sequence extension that follows the header, whose high bits
    // are part of the width, height, bit-rate and VBV texts above.
    int bExtension = 0;
    SequenceExtensionInfo ext;
};

// Fills info from the open file, searching from m_nVideoOffset. Header bytes
// that the file does not hold keep their earlier values. A sequence extension
// that follows the header (the next start code after it, 00 00 01 B5 with
// extension id 1) is decoded into ext.
void ReadSequenceHeader(CFile& file, const StreamLayout& layout, SequenceHeaderInfo& info);
