#include "SequenceHeader.h"

#include "CFile.h"
#include "StartCode.h"
#include "StreamLayout.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kUserDataBuffer = 256;
constexpr unsigned kUserDataMaxText = 252;
constexpr uint8_t kSequenceHeaderCode = 0xB3;
constexpr uint8_t kUserDataCode = 0xB2;
constexpr uint8_t kExtensionCode = 0xB5;

const char* const kFrameRates[9] = {
    nullptr, "23,98 fps", "24 fps", "25 fps", "29,97 fps", "30 fps", "50 fps", "59,94 fps", "60 fps",
};

const double kFrameRateValues[9] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};

// A frame rate that the extension makes: the table's text where it is one of
// its rates, else two decimals with the decimal comma of those texts.
std::string FormatFrameRate(double dRate) {
    for (unsigned i = 1; i <= 8; ++i)
        if (dRate > kFrameRateValues[i] - 0.001 && dRate < kFrameRateValues[i] + 0.001) return kFrameRates[i];
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.2f fps", dRate);
    for (char* p = sz; *p; ++p)
        if (*p == '.') *p = ',';
    return sz;
}

std::string FormatInt(const char* pszFormat, long nValue) {
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, nValue);
    return sz;
}

std::string ReadUserData(CFile& file) {
    unsigned char ab[kUserDataBuffer];
    unsigned n = 0;
    unsigned nText = kUserDataMaxText;
    for (;;) {
        unsigned char b = 0;  // a byte the file does not deliver counts as zero
        file.Read(&b, 1);
        ab[n++] = b;
        if (n > 3 && ab[n - 3] == 0x00 && ab[n - 2] == 0x00 && ab[n - 1] == 0x01) {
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

    unsigned char abNext[4] = {};
    file.Read(abNext, 4);
    uint8_t nCode;
    if (abNext[0] == 0x00 && abNext[1] == 0x00 && abNext[2] == 0x01)
        nCode = abNext[3];
    else
        nCode = FindAnyStartCode(file);

    // MPEG-2: the extension's high bits belong to the header's values.
    info.bExtension = 0;
    info.ext = SequenceExtensionInfo{};
    if (nCode == kExtensionCode) {
        unsigned char abExt[6] = {};
        if (file.Read(abExt, 6) == 6 && DecodeSequenceExtension(abExt, info.ext)) info.bExtension = 1;
    }
    const SequenceExtensionInfo& ext = info.ext;

    info.strWidth = FormatInt("%ld", ((ext.nHorizontalExt * 1L) << 12) + b[0] * 16L + (b[1] >> 4));
    info.strHeight = FormatInt("%ld", ((ext.nVerticalExt * 1L) << 12) + (b[1] & 0x0F) * 256L + b[2]);

    const unsigned nRateCode = b[3] & 0x0F;
    if (nRateCode >= 1 && nRateCode <= 8) {
        if (ext.nFrameRateExtN == 0 && ext.nFrameRateExtD == 0)
            info.strFrameRate = kFrameRates[nRateCode];
        else
            info.strFrameRate = FormatFrameRate(kFrameRateValues[nRateCode] * (ext.nFrameRateExtN + 1) /
                                                (ext.nFrameRateExtD + 1));
    }

    const uint64_t nBitRate = (static_cast<uint64_t>(ext.nBitRateExt) << 18) |
                              (b[4] * 1024u + b[5] * 4u + (b[6] >> 6));
    info.dBitRate = static_cast<double>(nBitRate * 400u) * 1e-6;
    char sz[48];
    std::snprintf(sz, sizeof sz, "%.3f Mbit/s", info.dBitRate);
    info.strBitRate = sz;

    const long nVbv = ((ext.nVbvExt * 1L) << 10) + (b[6] & 0x1F) * 32L + (b[7] >> 3);
    info.strVbvSize = FormatInt("%ld kByte", 2 * nVbv);

    info.bUserData = 0;
    if (nCode == kUserDataCode) {
        info.bUserData = 1;
        info.strUserData = ReadUserData(file);
    } else {
        info.strUserData.clear();
    }
}
