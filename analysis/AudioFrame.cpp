// SPDX-License-Identifier: MIT
#include "AudioFrame.h"

#include "AudioHeader.h"
#include "CFile.h"

#include <algorithm>
#include <memory>

namespace {

// Sampling frequencies in Hz by version row (MPEG-1, MPEG-2, MPEG-2.5).
constexpr unsigned kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

}  // namespace

unsigned AudioFrameLength(const unsigned char abHeader[4]) {
    if (!IsValidAudioHeader(abHeader)) return 0;
    const unsigned nVersion = (abHeader[1] >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const unsigned nLayerCode = (abHeader[1] >> 1) & 3;
    const unsigned nRateIndex = (abHeader[2] >> 2) & 3;
    if (nVersion == 1 || nLayerCode == 0 || nRateIndex == 3 || (abHeader[2] >> 4) == 0) return 0;
    const AudioHeaderInfo info = DecodeAudioHeader(abHeader);
    const unsigned nRow = nVersion == 3 ? 0 : (nVersion == 2 ? 1 : 2);
    const unsigned long nRate = kSampleRates[nRow][nRateIndex];
    const unsigned long nBits = info.nBitrate * 1000ul;
    const unsigned nPad = info.bPadding ? 1 : 0;
    switch (info.nLayer) {
    case 1: return static_cast<unsigned>((12 * nBits / nRate + nPad) * 4);
    case 2: return static_cast<unsigned>(144 * nBits / nRate + nPad);
    default:  // Layer III: half as many samples per frame at the lower frequencies
        return static_cast<unsigned>((nRow == 0 ? 144 : 72) * nBits / nRate + nPad);
    }
}

bool IsSameAudioStream(const unsigned char abFirst[4], const unsigned char abSecond[4]) {
    return AudioFrameLength(abSecond) != 0 && (abFirst[1] & 0xFE) == (abSecond[1] & 0xFE) &&
           (abFirst[2] & 0x0C) == (abSecond[2] & 0x0C);
}

int64_t FindAudioFramePair(CFile& file, int64_t nFrom, uint32_t nLimit) {
    // The longest frame (Layer I or II at 448 or 384 kbit/s, 8 kHz, padded)
    // is under 8 KiB: the second header of a pair lies within that of the first.
    constexpr uint32_t kMaxFrame = 8 * 1024;
    // No more than the file holds from nFrom, and not zeroed: behind a tag
    // whose size is wrong the search reaches a MiB, which a short file
    // would otherwise pay for in full.
    const uint64_t nLength = file.GetLength();
    const uint64_t nLeft = nFrom >= 0 && static_cast<uint64_t>(nFrom) < nLength ? nLength - static_cast<uint64_t>(nFrom) : 0;
    const auto nSize = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{nLimit} + kMaxFrame + 4, nLeft));
    if (nSize < 4) return -1;
    const auto v = std::make_unique_for_overwrite<unsigned char[]>(nSize);
    file.Seek(nFrom, CFile::begin);
    const uint32_t n = file.Read(v.get(), nSize);
    for (uint32_t i = 0; i < nLimit && i + 4 <= n; ++i) {
        if (v[i] != 0xFF) continue;
        const unsigned nLength = AudioFrameLength(&v[i]);
        if (nLength == 0 || i + nLength + 4 > n) continue;
        if (IsSameAudioStream(&v[i], &v[i + nLength])) return nFrom + i;
    }
    return -1;
}

long FindAudioFramePairIn(const unsigned char* p, size_t n) {
    for (size_t i = 0; i + 4 <= n; ++i) {
        if (p[i] != 0xFF || !IsValidAudioHeader(p + i)) continue;
        const unsigned nLength = AudioFrameLength(p + i);
        if (nLength == 0 || nLength > n - i - 4) continue;
        const unsigned char* pNext = p + i + nLength;
        if (IsValidAudioHeader(pNext) && IsSameAudioStream(p + i, pNext)) return static_cast<long>(i);
    }
    return -1;
}
