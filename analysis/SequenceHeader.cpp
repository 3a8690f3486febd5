#include "SequenceHeader.h"

#include "CFile.h"
#include "StartCode.h"
#include "StartCodes.h"
#include "StreamLayout.h"
#include "Texts.h"

#include <cstring>

namespace {

constexpr unsigned kUserDataBuffer = 256;
constexpr unsigned kUserDataMaxText = 252;

std::string ReadUserData(CFile& file) {
    unsigned char ab[kUserDataBuffer];
    unsigned n = 0;
    unsigned nText = kUserDataMaxText;
    for (;;) {
        unsigned char b = 0;  // a byte the file does not deliver counts as zero
        file.Read(&b, 1);
        ab[n++] = b;
        if (n > 3 && ab[n - 3] == kStartCodePrefix[0] && ab[n - 2] == kStartCodePrefix[1] &&
            ab[n - 1] == kStartCodePrefix[2]) {
            nText = n - 3;
            break;
        }
        if (n == kUserDataBuffer) break;
    }
    const void* pZero = std::memchr(ab, 0, nText);
    if (pZero != nullptr) nText = static_cast<unsigned>(static_cast<const unsigned char*>(pZero) - ab);
    return std::string(reinterpret_cast<const char*>(ab), nText);
}

} // namespace

void ReadSequenceHeader(CFile& file, const StreamLayout& layout, SequenceHeaderInfo& info) {
    file.Seek(layout.m_nVideoOffset, CFile::begin);
    FindGivenStartCode(file, kSequenceHeaderCode);
    file.Read(info.abHeader, 8);
    const unsigned char* b = info.abHeader;

    info.nWidth = b[0] * 16u + (b[1] >> 4);
    info.nHeight = (b[1] & 0x0Fu) * 256u + b[2];
    info.nFrameRateCode = b[3] & 0x0Fu;
    info.nBitRateValue = b[4] * 1024u + b[5] * 4u + (b[6] >> 6);
    info.nVbvValue = (b[6] & 0x1Fu) * 32u + (b[7] >> 3);
    info.bConstrained = (b[7] & 0x04) != 0;
    info.bLoadIntraMatrix = (b[7] & 0x02) != 0;
    info.dBitRate = static_cast<double>(info.nBitRateValue * 400u) * 1e-6;

    info.strWidth = NumberText(info.nWidth);
    info.strHeight = NumberText(info.nHeight);
    if (const char* pszFrameRate = FrameRateText(info.nFrameRateCode)) info.strFrameRate = pszFrameRate;
    info.strBitRate = MbitPerSecondText(info.dBitRate);
    info.strVbvSize = VbvSizeText(info.nVbvValue);

    unsigned char abNext[4] = {};
    file.Read(abNext, 4);
    uint8_t nCode;
    if (IsStartCode(abNext, abNext[3]))
        nCode = abNext[3];
    else
        nCode = FindAnyStartCode(file);

    info.bUserData = 0;
    if (nCode == kUserDataCode) {
        info.bUserData = 1;
        info.strUserData = ReadUserData(file);
    } else {
        info.strUserData.clear();
    }
}
