// SPDX-License-Identifier: MIT
// The first header of each stream, decoded by the reader of its format.
#include "StreamList.h"

#include "AudioFrame.h"
#include "AudioHeader.h"
#include "PayloadReader.h"
#include "SequenceHeader.h"
#include "StartCodes.h"
#include "StreamLayout.h"
#include "Texts.h"
#include "format/Ac3Header.h"
#include "format/AdtsHeader.h"
#include "format/DtsHeader.h"
#include "format/H264Sps.h"
#include "format/LpcmHeader.h"
#include "format/MpegVideoExtensions.h"

#include <cstdio>

namespace {

// The first position of four bytes in ab for which test holds, or -1.
template <typename Test>
long Find(const std::vector<unsigned char>& ab, size_t nBytes, Test test) {
    for (size_t i = 0; i + nBytes <= ab.size(); ++i)
        if (test(ab.data() + i)) return static_cast<long>(i);
    return -1;
}

void DecodeMpegVideo(StreamEntry& e) {
    if (Find(e.abPayload, 4, [](const unsigned char* p) { return IsStartCode(p, kSequenceHeaderCode); }) < 0) {
        e.strReason = "no sequence header found";
        return;
    }
    CPayloadReader reader(e.abPayload);
    const StreamLayout layout{0, 0};
    SequenceHeaderInfo info;
    ReadSequenceHeader(reader, layout, info);
    StreamValues& v = e.values;
    v.nMpegVersion = info.bExtension ? 2 : 1;
    v.nWidth = static_cast<int>(info.nWidth);
    v.nHeight = static_cast<int>(info.nHeight);
    // All ones: a variable rate (MPEG-1) or none given; no figure.
    v.nAspectCode = info.abHeader[3] >> 4;
    v.nVbvBufferBits = static_cast<long long>(info.nVbvValue) * 16384;
    if (info.nBitRateValue != 0x3FFFF) v.nBitRate = static_cast<long long>(info.nBitRateValue) * 400;
    static const int kRates[9][2] = {{0, 1},  {24000, 1001}, {24, 1},       {25, 1}, {30000, 1001},
                                     {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};
    if (info.nFrameRateCode >= 1 && info.nFrameRateCode <= 8) {
        const unsigned n = info.bExtension ? info.ext.nFrameRateExtN + 1u : 1u;
        const unsigned d = info.bExtension ? info.ext.nFrameRateExtD + 1u : 1u;
        v.nFrameRateNum = static_cast<long long>(kRates[info.nFrameRateCode][0]) * n;
        v.nFrameRateDen = static_cast<long long>(kRates[info.nFrameRateCode][1]) * d;
    }
    if (info.bExtension) {
        v.strProfile = ProfileLevelText(info.ext.nProfileLevel);
        v.strChromaFormat = ChromaFormatText(info.ext.nChromaFormat);
        SequenceDisplayInfo display;
        if (ReadSequenceDisplayExtension(e.abPayload.data(), e.abPayload.size(), display)) {
            v.nDisplayWidth = display.displayWidth;
            v.nDisplayHeight = display.displayHeight;
        }
        PictureCodingInfo picture;
        if (ReadFirstPictureCoding(e.abPayload.data(), e.abPayload.size(), picture)) {
            v.nPictureStructure = picture.pictureStructure;
            v.nTopFieldFirst = picture.topFieldFirst ? 1 : 0;
            v.nProgressiveFrame = picture.progressiveFrame ? 1 : 0;
        }
    } else {
        v.strChromaFormat = "4:2:0";
    }
    e.bDecoded = true;
}

void DecodeMpegAudio(StreamEntry& e) {
    // A packet that starts inside a frame may hold a false sync before the
    // first real frame: a header that the next one follows is taken first.
    long i = FindAudioFramePairIn(e.abPayload.data(), e.abPayload.size());
    if (i < 0)
        i = Find(e.abPayload, 4,
                 [](const unsigned char* p) { return p[0] == 0xFF && (p[1] & 0x06) != 0 && IsValidAudioHeader(p); });
    if (i < 0) {
        e.strReason = "no valid audio frame header found";
        return;
    }
    const AudioHeaderInfo info = DecodeAudioHeader(e.abPayload.data() + i);
    StreamValues& v = e.values;
    static const int kSampleRates[3] = {44100, 48000, 32000};
    v.nMpegVersion = info.nCodingStd == CodingStd1 ? 1 : info.nCodingStd == CodingStd2 ? 2 : 25;
    v.nLayer = info.nLayer;
    if (info.nSampleFreqIndex < 3)
        v.nSampleRate = kSampleRates[info.nSampleFreqIndex] >> static_cast<int>(info.nCodingStd);
    v.nBitRate = static_cast<long long>(info.nBitrate) * 1000;
    v.nChannels = info.nMode == ModeMono ? 1 : 2;
    static const char* const kModes[] = {"stereo", "joint stereo", "dual channel", "mono"};
    v.strChannelLayout = kModes[info.nMode];
    e.bDecoded = true;
}

void DecodeAc3(StreamEntry& e) {
    Ac3Info info;
    if (!ReadAc3Header(e.abPayload.data(), e.abPayload.size(), info, e.strReason)) return;
    // A stream declared AC-3 whose frames are E-AC-3 (or the other way
    // round) is named by its frames.
    e.nFormat = info.enhanced ? StreamFormat::Eac3 : StreamFormat::Ac3;
    StreamValues& v = e.values;
    v.nSampleRate = info.sampleRate;
    v.nBitRate = info.bitRate;
    v.nChannels = info.channels;
    v.strChannelLayout = info.channelLayout;
    v.nBsid = info.bsid;
    v.nDialnorm = info.dialnorm;
    e.bDecoded = true;
}

void DecodeDts(StreamEntry& e) {
    DtsInfo info;
    if (!ReadDtsHeader(e.abPayload.data(), e.abPayload.size(), info, e.strReason)) return;
    StreamValues& v = e.values;
    v.nSampleRate = info.sampleRate;
    v.nChannels = info.channels;
    v.strChannelLayout = info.channelLayout;
    v.nBitRate = info.bitRate;
    e.bDecoded = true;
}

void DecodeAac(StreamEntry& e) {
    AdtsInfo info;
    if (!ReadAdtsHeader(e.abPayload.data(), e.abPayload.size(), info, e.strReason)) return;
    StreamValues& v = e.values;
    v.strProfile = info.profileName;
    v.nSampleRate = info.sampleRate;
    v.nChannels = info.channels;
    e.bDecoded = true;
}

void DecodeLpcm(StreamEntry& e) {
    LpcmInfo info;
    if (!ReadDvdLpcmHeader(e.abPayload.data(), e.abPayload.size(), info, e.strReason)) return;
    StreamValues& v = e.values;
    v.nSampleRate = info.sampleRate;
    v.nBitsPerSample = info.bitsPerSample;
    v.nChannels = info.channels;
    v.nBitRate = info.bitRate;
    e.bDecoded = true;
}

void DecodeH264(StreamEntry& e) {
    H264SpsInfo info;
    if (!ReadH264Sps(e.abPayload.data(), e.abPayload.size(), info, e.strReason)) return;
    StreamValues& v = e.values;
    v.nWidth = info.width;
    v.nHeight = info.height;
    v.strProfile = info.profileName;
    v.strLevel = info.levelName;
    v.strChromaFormat = info.chromaFormat;
    if (info.hasFrameRate && info.numUnitsInTick > 0 && info.timeScale > 0) {
        // A frame is two ticks; the fraction in lowest terms.
        long long nNum = info.timeScale, nDen = 2 * info.numUnitsInTick;
        for (long long a = nNum, b = nDen; b != 0;) {
            const long long t = a % b;
            a = b, b = t;
            if (b == 0) nNum /= a, nDen /= a;
        }
        v.nFrameRateNum = nNum;
        v.nFrameRateDen = nDen;
    }
    e.bDecoded = true;
}

}  // namespace

// A stream whose format only its PES stream id suggests (no table declared
// it): H.264 and AAC travel under the same ids as MPEG video and audio.
void DecideFormatByPayload(StreamEntry& e) {
    const std::vector<unsigned char>& ab = e.abPayload;
    std::string strReason;
    if (e.nFormat == StreamFormat::MpegVideo) {
        if (Find(ab, 4, [](const unsigned char* p) { return IsStartCode(p, kSequenceHeaderCode); }) >= 0) return;
        H264SpsInfo sps;
        if (ReadH264Sps(ab.data(), ab.size(), sps, strReason)) {
            e.nFormat = StreamFormat::H264;
            return;
        }
        e.nFormat = StreamFormat::Unknown;
        e.strReason = "no MPEG-1/2 sequence header: video of another format";
    } else if (e.nFormat == StreamFormat::MpegAudio) {
        if (FindAudioFramePairIn(ab.data(), ab.size()) >= 0) return;
        AdtsInfo adts;
        if (ReadAdtsHeader(ab.data(), ab.size(), adts, strReason)) e.nFormat = StreamFormat::Aac;
    }
}

void DecodeStream(StreamEntry& e) {
    if (e.nOffset < 0) return;  // nothing of it was read
    if (e.bFormatFromStreamId) DecideFormatByPayload(e);
    switch (e.nFormat) {
    case StreamFormat::MpegVideo: DecodeMpegVideo(e); break;
    case StreamFormat::MpegAudio: DecodeMpegAudio(e); break;
    case StreamFormat::Ac3:
    case StreamFormat::Eac3: DecodeAc3(e); break;
    case StreamFormat::Lpcm: DecodeLpcm(e); break;
    case StreamFormat::Dts: DecodeDts(e); break;
    case StreamFormat::Aac: DecodeAac(e); break;
    case StreamFormat::H264: DecodeH264(e); break;
    case StreamFormat::Unknown:
        if (e.strReason.empty()) {
            char sz[48];
            if (e.nStreamType == 0x06) std::snprintf(sz, sizeof sz, "private data of undeclared format");
            else if (e.nStreamType >= 0) std::snprintf(sz, sizeof sz, "unknown stream type 0x%02X", e.nStreamType);
            else std::snprintf(sz, sizeof sz, "unknown stream id 0x%02X", e.nStreamId & 0xFF);
            e.strReason = sz;
        }
        break;
    default: break;  // named only
    }
}
