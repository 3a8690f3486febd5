// SPDX-License-Identifier: MIT
#include "InfoReport.h"

#include "AudioHeader.h"
#include "CFile.h"
#include "FileKind.h"
#include "PayloadReader.h"
#include "SequenceHeader.h"
#include "StreamDetails.h"
#include "StreamLayout.h"
#include "SystemStream.h"
#include "Texts.h"
#include "TransportInfo.h"
#include "TransportReport.h"
#include "container/StreamList.h"
#include "scan/FigureTexts.h"
#include "scan/QuickReading.h"

#include "DiscReport.h"
#include "Escape.h"
#include "FiguresReport.h"
#include "StreamsReport.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

Json NullOr(const char* psz) { return psz ? Json(psz) : Json(nullptr); }

Json SystemPage(CFile& file, StreamLayout& layout) {
    std::vector<std::string> vMessages;
    const SystemHeaderInfo info =
        AnalyzeSystemStream(file, layout, [&](const char* psz) { vMessages.emplace_back(psz); });
    Json j;
    // dRateBound is the integer rate_bound x 400 bit/s scaled by 1e-6; the
    // rounding undoes the scaling exactly.
    if (info.bSystemHeader) {
        j["rateBound"] = std::llround(info.dRateBound * 1e6);
        j["rateBoundText"] = MbitPerSecondText(info.dRateBound);
        j["audioBound"] = info.nAudioBound;
        j["videoBound"] = info.nVideoBound;
        j["streamCount"] = info.nStreamCount;
        j["fixedBitrate"] = info.bFixed != 0;
        j["csps"] = info.bCSPS != 0;
        j["audioLock"] = info.bAudioLock != 0;
        j["videoLock"] = info.bVideoLock != 0;
    } else {
        // A program stream whose first packs hold no system header: no values, not zeros.
        for (const char* pszKey :
             {"rateBound", "audioBound", "videoBound", "streamCount", "fixedBitrate", "csps", "audioLock", "videoLock"})
            j[pszKey] = nullptr;
        j["rateBoundText"] = static_cast<const char*>(kNoSystemHeaderText);
    }
    j["videoFound"] = info.bVideoFound != 0;
    j["audioFound"] = info.bAudioFound != 0;
    j["messages"] = vMessages;
    AddProgramStreams(j, info);
    return j;
}

Json VideoPage(CReader& file, const StreamLayout& layout, bool* pbSearchStopped = nullptr) {
    SequenceHeaderInfo info;  // each file is reported as the first of a run
    ReadSequenceHeader(file, layout, info);
    Json j;
    j["offset"] = layout.m_nVideoOffset;
    j["packetOffset"] = nullptr;  // a transport stream's payload: where its first packet begins
    j["header"] = HexBytes(info.abHeader, 8);
    j["width"] = info.nWidth;
    j["height"] = info.nHeight;
    j["frameRateCode"] = info.nFrameRateCode;
    // As exact fractions, the sequence extension's factor included.
    uint32_t nNum = 0, nDen = 1;
    if (FrameRateFraction(info.nFrameRateCode, info.ext.nFrameRateExtN, info.ext.nFrameRateExtD, nNum, nDen)) {
        if (nDen == 1) j["frameRate"] = nNum;
        else j["frameRate"] = static_cast<double>(nNum) / nDen;
        j["frameRateFraction"] = std::to_string(nNum) + "/" + std::to_string(nDen);
    } else {
        j["frameRate"] = nullptr;
        j["frameRateFraction"] = nullptr;
    }
    j["frameRateText"] = Latin1ToUtf8(info.strFrameRate);
    j["bitRate"] = uint64_t{info.nBitRateValue} * 400u;  // 30 bits of 400 bit/s pass 2^32
    j["bitRateText"] = info.strBitRate;
    j["vbvSize"] = VbvSizeKByte(info.nVbvValue) * 1024u;
    j["vbvSizeText"] = info.strVbvSize;
    j["csps"] = info.bConstrained;
    j["loadMatrix"] = info.bLoadIntraMatrix;
    j["userData"] = info.bUserData ? Json(Latin1ToUtf8(info.strUserData)) : Json(nullptr);
    AddVideoDetails(j, info);
    if (pbSearchStopped) *pbSearchStopped = info.bSearchStopped != 0;
    return j;
}

Json AudioPage(CReader& file, const StreamLayout& layout) {
    unsigned char abHeader[4] = {};
    file.Seek(layout.m_nAudioOffset, CReader::begin);
    const bool bWhole = file.Read(abHeader, 4) == 4;  // a header cut short is no header
    const AudioHeaderInfo info = bWhole ? DecodeAudioHeader(abHeader) : AudioHeaderInfo{};
    Json j;
    j["offset"] = layout.m_nAudioOffset;
    j["packetOffset"] = nullptr;
    j["header"] = HexBytes(abHeader, 4);
    j["valid"] = info.bValid;
    j["message"] = info.bValid ? Json(nullptr) : Json(static_cast<const char*>(kInvalidAudioHeaderText));
    static const char* const kKeys[] = {"mpegVersion", "mpegVersionText", "layer",        "layerText",
                                        "bitrate",     "bitrateText",     "sampleRate",   "sampleRateText",
                                        "mode",        "modeText",        "bands",        "copyright",
                                        "original",    "padding",         "protectionBit"};
    if (!info.bValid) {
        for (const char* pszKey : kKeys) j[pszKey] = nullptr;
        AddAudioDetails(j, info);
        return j;
    }
    static const char* const kMode[] = {"stereo", "jointStereo", "dualChannel", "mono"};
    static const int kSampleRates[3] = {44100, 48000, 32000};  // MPEG-1; halved for 2, quartered for 2.5
    if (info.nCodingStd == CodingStd25) j["mpegVersion"] = 2.5;
    else j["mpegVersion"] = info.nCodingStd == CodingStd1 ? 1 : 2;
    j["mpegVersionText"] = CodingStdText(info.nCodingStd);
    j["layer"] = info.nLayer ? Json(info.nLayer) : Json(nullptr);
    j["layerText"] = NullOr(LayerText(info.nLayer));
    // Index 0 is the free format, whose rate the header does not hold.
    j["bitrate"] = info.nBitrate ? Json(info.nBitrate * 1000u) : Json(nullptr);
    j["bitrateText"] = KbitPerSecondText(info.nBitrate);
    if (info.nSampleFreqIndex < 3)
        j["sampleRate"] = kSampleRates[info.nSampleFreqIndex] >> static_cast<int>(info.nCodingStd);
    else j["sampleRate"] = nullptr;
    j["sampleRateText"] = SampleFreqText(info.pszSampleFreq);
    j["mode"] = kMode[info.nMode];
    j["modeText"] = ModeText(info.nMode);
    j["bands"] = info.nMode == ModeJointStereo ? Json(BandCount(info.nModeExtension)) : Json(nullptr);
    j["copyright"] = info.bCopyright;
    j["original"] = info.bOriginal;
    j["padding"] = info.bPadding;
    j["protectionBit"] = info.bProtectionBit;
    AddAudioDetails(j, info);
    return j;
}

// The Video or Audio report of a transport stream's payload, read from its
// start as the pages read it; its offset is where the payload begins in the
// file, its packet offset where the transport packet holding that PES
// header begins (none when no packet of the stream was in reach).
Json PayloadPage(const TransportPayload& payload, const StreamLayout& layout, bool bVideo) {
    CPayloadReader reader(payload.abData);
    Json j = bVideo ? VideoPage(reader, layout) : AudioPage(reader, layout);
    j["offset"] = payload.bFound ? Json(payload.nPayloadOffset) : Json(nullptr);
    j["packetOffset"] = payload.bFound ? Json(payload.nPacketOffset) : Json(nullptr);
    return j;
}

// The first MPEG video (or audio) stream of the list that a packet was met of.
const StreamEntry* FirstMpegStream(const FileStreams& streams, bool bVideo) {
    for (const StreamEntry& e : streams.streams)
        if (e.nFormat == (bVideo ? StreamFormat::MpegVideo : StreamFormat::MpegAudio) && e.nOffset >= 0) return &e;
    return nullptr;
}

// A list stream's payload in the form the transport analysis gives.
TransportPayload ListPayload(const StreamEntry& e) {
    TransportPayload payload;
    payload.bFound = 1;
    payload.nPid = static_cast<uint16_t>(e.nPid);
    payload.nStreamType = static_cast<uint8_t>(e.nStreamType);
    payload.nStreamId = static_cast<uint8_t>(e.nStreamId);
    payload.nPacketOffset = static_cast<uint64_t>(e.nOffset);
    payload.nPayloadOffset = static_cast<uint64_t>(e.nPayloadOffset < 0 ? e.nOffset : e.nPayloadOffset);
    payload.abData = e.abPayload;
    return payload;
}

}  // namespace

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

FileReport UnopenedReport(const std::string& strName, const std::string& strError) {
    FileReport report;
    Json& j = report.json;
    // Every key in every file, null where it does not apply.
    j["file"] = strName;
    j["fileHex"] = IsValidUtf8(strName) ? Json(nullptr) : Json(HexBytes(strName));
    for (const char* pszKey : {"path", "pathHex", "error", "inputCut", "kind", "container", "id3v2Tag", "firstBytes",
                               "reportText", "system", "transport", "video", "audio", "streams", "duration",
                               "durationNote", "overallBitRate", "startTime", "audioOffset", "counted", "figuresText"})
        j[pszKey] = nullptr;
    j["inputCut"] = false;  // standard input held more than the program reads of it
    if (!strError.empty()) {
        report.strError = strError;
        j["error"] = strError;
    }
    return report;
}

FileReport ReportFile(const std::string& strName, const char* pszOpenName, const ReportOptions& options) {
    CFile file;
    CFileError error;
    if (!file.Open(pszOpenName ? pszOpenName : strName.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error))
        return UnopenedReport(strName, error.strReason);
    FileReport report = UnopenedReport(strName, "");
    Json& j = report.json;
    if (!pszOpenName) {
        const std::string strPath = file.GetFilePath();
        j["path"] = strPath;
        j["pathHex"] = IsValidUtf8(strPath) ? Json(nullptr) : Json(HexBytes(strPath));
    }

    StreamLayout layout{0, 0};
    unsigned char abFirst[4];
    std::string strNote;
    const FileKind kind = DetectFileKind(file, layout, abFirst, &strNote);
    j["firstBytes"] = HexBytes(abFirst, 4);
    j["id3v2Tag"] = kind == FileKindAudio && abFirst[0] == 'I';
    if (kind != FileKindNotMpeg && abFirst[0] == 'R') j["container"] = "riff";  // also a Video CD track file
    // The stream list, from the first pack or the bare stream's first
    // header; the system analysis then goes on from where identification
    // left the file.
    const uint64_t nPosition = file.GetPosition();
    int64_t nStreamsStart = 0;
    if (kind == FileKindSystem) nStreamsStart = static_cast<int64_t>(nPosition) - 4;
    else if (kind == FileKindAudio) nStreamsStart = layout.m_nAudioOffset;
    else if (kind == FileKindVideo) nStreamsStart = layout.m_nVideoOffset;
    FileStreams streams = FindFileStreams(file, kind, nStreamsStart);
    file.Seek(static_cast<int64_t>(nPosition), CFile::begin);
    switch (kind) {
    case FileKindAudio:
        j["kind"] = "audio";
        j["audio"] = AudioPage(file, layout);
        break;
    case FileKindVideo:
        j["kind"] = "video";
        j["video"] = VideoPage(file, layout);
        break;
    case FileKindSystem: {
        j["kind"] = "system";
        j["system"] = SystemPage(file, layout);
        if (j["system"]["videoFound"].get<bool>()) {
            bool bStopped = false;
            j["video"] = VideoPage(file, layout, &bStopped);
            // The Video page's message box; the video report has no messages of its own.
            if (bStopped) j["system"]["messages"].push_back(static_cast<const char*>(kVideoSearchStoppedText));
        }
        if (j["system"]["audioFound"].get<bool>()) j["audio"] = AudioPage(file, layout);
        break;
    }
    case FileKindTransport: {
        j["kind"] = "transport";
        const TransportStreamInfo info = AnalyzeTransportStream(file);
        j["transport"] = TransportJson(info);
        if (TransportHasVideo(info)) j["video"] = PayloadPage(info.video, layout, true);
        if (TransportHasAudio(info)) j["audio"] = PayloadPage(info.audio, layout, false);
        // MPEG video or audio whose stream type says private data: its PES
        // stream id tells it, and the stream list has its payload.
        for (const bool bVideo : {true, false}) {
            const char* pszPage = bVideo ? "video" : "audio";
            if (!j[pszPage].is_null()) continue;
            const StreamEntry* e = FirstMpegStream(streams, bVideo);
            if (!e) continue;
            j[pszPage] = PayloadPage(ListPayload(*e), layout, bVideo);
            j["transport"][bVideo ? "videoPid" : "audioPid"] = e->nPid;
            j["transport"]["reportText"] = nullptr;  // it has a page now
        }
        break;
    }
    case FileKindNotMpeg: {
        j["kind"] = "notMpeg";
        const std::string strReport = FormatNotMpegReport(abFirst, strNote);
        j["reportText"] = Latin1ToUtf8(strReport);
        report.strError = strReport;
        return report;
    }
    }
    ReadQuickFigures(file, kind, nStreamsStart, streams);
    if (options.bCount && !RunWholeFilePass(file, kind, nStreamsStart, streams, options.progress, nullptr,
                                             options.passReading)) {
        if (!streams.figures.strPassError.empty()) report.strError = streams.figures.strPassError;
    }
    j["streams"] = StreamsJson(streams);
    AddFileFigures(j, streams.figures);
    j["figuresText"] = FileFiguresText(streams.figures);
    if (options.bCheck) {
        const DiscVerdict verdict = CheckDisc(streams, kind, options.checkTarget);
        report.bCheckFailed = verdict.result == RuleResult::Fail;
        j["disc"] = DiscJson(verdict);
    }
    if (options.bRates) report.disc = streams.disc;
    report.bReported = true;
    return report;
}
