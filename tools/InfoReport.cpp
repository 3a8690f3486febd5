#include "InfoReport.h"

#include "AudioHeader.h"
#include "CFile.h"
#include "FileKind.h"
#include "SequenceHeader.h"
#include "StreamDetails.h"
#include "StreamLayout.h"
#include "SystemStream.h"
#include "Texts.h"

#include <cstdio>
#include <vector>

namespace {

std::string HexBytes(const unsigned char* p, int n) {
    std::string str;
    char sz[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(sz, sizeof sz, i ? " %.2X" : "%.2X", p[i]);
        str += sz;
    }
    return str;
}

Json SystemPage(CFile& file, StreamLayout& layout) {
    std::vector<std::string> vMessages;
    const SystemHeaderInfo info =
        AnalyzeSystemStream(file, layout, [&](const char* psz) { vMessages.emplace_back(psz); });
    Json j;
    j["rateBound"] = info.dRateBound;
    j["rateBoundText"] = MbitPerSecondText(info.dRateBound);
    j["audioBound"] = info.nAudioBound;
    j["videoBound"] = info.nVideoBound;
    j["streamCount"] = info.nStreamCount;
    j["fixedBitrate"] = info.bFixed != 0;
    j["csps"] = info.bCSPS != 0;
    j["audioLock"] = info.bAudioLock != 0;
    j["videoLock"] = info.bVideoLock != 0;
    j["videoFound"] = info.bVideoFound != 0;
    j["audioFound"] = info.bAudioFound != 0;
    j["messages"] = vMessages;
    AddProgramStreams(j, info);
    return j;
}

Json VideoPage(CFile& file, const StreamLayout& layout, bool bDetails) {
    SequenceHeaderInfo info;  // each file is reported as the first of a run
    ReadSequenceHeader(file, layout, info);
    Json j;
    j["offset"] = layout.m_nVideoOffset;
    j["header"] = HexBytes(info.abHeader, 8);
    j["width"] = info.nWidth;
    j["height"] = info.nHeight;
    j["frameRateText"] = Latin1ToUtf8(info.strFrameRate);
    if (FrameRateText(info.nFrameRateCode))
        j["frameRate"] = FrameRateValue(info.nFrameRateCode);
    else
        j["frameRate"] = nullptr;
    j["bitRate"] = info.dBitRate;
    j["bitRateText"] = info.strBitRate;
    j["vbvSize"] = VbvSizeKByte(info.nVbvValue);
    j["vbvSizeText"] = info.strVbvSize;
    j["csps"] = info.bConstrained;
    j["loadMatrix"] = info.bLoadIntraMatrix;
    if (info.bUserData)
        j["userData"] = Latin1ToUtf8(info.strUserData);
    else
        j["userData"] = nullptr;
    if (bDetails) AddVideoDetails(j, info);
    return j;
}

Json AudioPage(CFile& file, const StreamLayout& layout, bool bDetails) {
    unsigned char abHeader[4] = {};
    file.Seek(layout.m_nAudioOffset, CFile::begin);
    const bool bWhole = file.Read(abHeader, 4) == 4;  // a header cut short is no header
    const AudioHeaderInfo info = bWhole ? DecodeAudioHeader(abHeader) : AudioHeaderInfo{};
    Json j;
    j["offset"] = layout.m_nAudioOffset;
    j["header"] = HexBytes(abHeader, 4);
    j["valid"] = info.bValid;
    if (!info.bValid) {
        j["message"] = static_cast<const char*>(kInvalidAudioHeaderText);
        return j;
    }
    j["codingStd"] = CodingStdText(info.nCodingStd);
    if (const char* pszLayer = LayerText(info.nLayer))
        j["layer"] = pszLayer;
    else
        j["layer"] = nullptr;
    j["bitrate"] = info.nBitrate;
    j["bitrateText"] = KbitPerSecondText(info.nBitrate);
    j["sampleFreq"] = SampleFreqText(info.pszSampleFreq);
    j["mode"] = ModeText(info.nMode);
    if (info.nMode == ModeJointStereo)
        j["bands"] = BandCount(info.nModeExtension);
    else
        j["bands"] = nullptr;
    j["copyright"] = info.bCopyright;
    j["original"] = info.bOriginal;
    j["padding"] = info.bPadding;
    j["protectionBit"] = info.bProtectionBit;
    if (bDetails) AddAudioDetails(j, info);
    return j;
}

} // namespace

std::string Latin1ToUtf8(const std::string& strBytes) {
    std::string str;
    str.reserve(strBytes.size());
    for (char cByte : strBytes) {
        const auto c = static_cast<unsigned char>(cByte);
        if (c < 0x80) {
            str += static_cast<char>(c);
        } else {
            str += static_cast<char>(0xC0 | (c >> 6));
            str += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return str;
}

FileReport ReportFile(const std::string& strName, bool bDetails) {
    FileReport report;
    report.json["file"] = strName;
    CFile file;
    CFileError error;
    if (!file.Open(strName.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
        report.strError = error.strReason;
        report.json["error"] = error.strReason;
        return report;
    }
    report.json["path"] = file.GetFilePath();

    StreamLayout layout{0, 0};
    unsigned char abFirst[4];
    std::string strNote;
    const FileKind kind = DetectFileKind(file, layout, abFirst, &strNote);
    switch (kind) {
    case FileKindAudio:
        report.json["kind"] = "audio";
        report.json["riff"] = abFirst[0] == 'R';
        if (abFirst[0] == 'I') report.json["id3v2Tag"] = true;
        report.json["audio"] = AudioPage(file, layout, bDetails);
        break;
    case FileKindVideo:
        report.json["kind"] = "video";
        report.json["video"] = VideoPage(file, layout, bDetails);
        break;
    case FileKindSystem: {
        report.json["kind"] = "system";
        if (abFirst[0] == 'R') report.json["riff"] = true;  // a Video CD track file
        Json jSystem = SystemPage(file, layout);
        const bool bVideo = jSystem["videoFound"], bAudio = jSystem["audioFound"];
        report.json["system"] = std::move(jSystem);
        if (bVideo) report.json["video"] = VideoPage(file, layout, bDetails);
        if (bAudio) report.json["audio"] = AudioPage(file, layout, bDetails);
        break;
    }
    case FileKindNotMpeg: {
        report.json["kind"] = "not MPEG";
        report.json["firstBytes"] = HexBytes(abFirst, 4);
        const std::string strReport = FormatNotMpegReport(abFirst, strNote);
        report.json["report"] = Latin1ToUtf8(strReport);
        report.strError = strReport;
        return report;
    }
    }
    report.bReported = true;
    return report;
}
