// SPDX-License-Identifier: MIT
// libFuzzer target: identification and the three analyses, run on the bytes
// as a file, the way the pages run them; then orvane-info's report of the
// file in both forms (escaping, Latin-1 to UTF-8), and every
// byte-level parser on the input itself. The read-ahead buffer is
// 4 KiB in this build, so inputs longer than that refill it.
#include "AudioFrame.h"
#include "AudioHeader.h"
#include "CFile.h"
#include "CdxaSectors.h"
#include "DiscReport.h"
#include "FileKind.h"
#include "Id3Tag.h"
#include "InfoReport.h"
#include "PackHeader.h"
#include "RiffChunks.h"
#include "SequenceExtension.h"
#include "SequenceHeader.h"
#include "StreamLayout.h"
#include "SystemStream.h"
#include "TableForm.h"
#include "TextReport.h"
#include "Texts.h"
#include "TransportStream.h"
#include "format/Ac3Header.h"
#include "format/AdtsHeader.h"
#include "format/DtsHeader.h"
#include "format/H264Sps.h"
#include "format/LpcmHeader.h"
#include "format/MpegVideoExtensions.h"
#include "scan/AudioFrames.h"
#include "scan/VideoPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string MakeInputFile() {
    char szPath[] = "/dev/shm/orvane-fuzz-XXXXXX";
    if (access("/dev/shm", W_OK) != 0) std::snprintf(szPath, sizeof szPath, "/tmp/orvane-fuzz-XXXXXX");
    int fd = mkstemp(szPath);
    if (fd < 0) std::abort();
    close(fd);
    return szPath;
}

const std::string& InputPath() {
    static const std::string strPath = MakeInputFile();
    static const struct Cleanup {
        ~Cleanup() { unlink(strPath.c_str()); }
    } cleanup;
    return strPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string& strPath = InputPath();
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f) std::abort();
    if (nSize) std::fwrite(pData, 1, nSize, f);
    std::fclose(f);

    CFile file;
    if (!file.Open(strPath.c_str(), CFile::modeRead | CFile::shareDenyWrite)) std::abort();
    // The byte-level parsers on the input itself.
    if (nSize >= 10) Id3v2TagLength(pData);
    if (nSize >= 4) AudioFrameLength(pData);
    if (nSize >= 6) {
        SequenceExtensionInfo ext;
        if (DecodeSequenceExtension(pData, ext)) {
            ProfileLevelText(ext.nProfileLevel);
            if (ChromaFormatText(ext.nChromaFormat) == nullptr) std::abort();
        }
        if (AspectRatioText(pData[0] & 1, pData[1]) == nullptr) std::abort();
    }
    const int nHeader = PacketHeaderLength(pData, nSize);
    if (nHeader > static_cast<int>(nSize)) std::abort();
    const RiffLayout riff = WalkRiffChunks(pData, nSize);
    if (riff.bData && riff.nDataOffset > nSize) std::abort();
    if (FormatWaveFormatLine(riff).size() > 80) std::abort();
    // The elementary-format readers on the input itself: a value only with
    // success, a reason only with failure.
    {
        std::string strWhy;
        Ac3Info ac3;
        if (ReadAc3Header(pData, nSize, ac3, strWhy)) {
            if (ac3.frameBytes <= 0 || ac3.channels < 1 || ac3.channels > 6 || ac3.bitRate <= 0) std::abort();
        } else if (strWhy.empty()) {
            std::abort();
        }
        strWhy.clear();
        LpcmInfo lpcm;
        if (ReadDvdLpcmHeader(pData, nSize, lpcm, strWhy) ? lpcm.bitRate <= 0 : strWhy.empty()) std::abort();
        strWhy.clear();
        AdtsInfo adts;
        if (ReadAdtsHeader(pData, nSize, adts, strWhy) ? adts.frameBytes < 7 || adts.profileName.empty()
                                                       : strWhy.empty())
            std::abort();
        strWhy.clear();
        DtsInfo dts;
        if (ReadDtsHeader(pData, nSize, dts, strWhy) ? dts.sampleRate <= 0 || dts.form.empty() : strWhy.empty())
            std::abort();
        strWhy.clear();
        H264SpsInfo sps;
        if (ReadH264Sps(pData, nSize, sps, strWhy)) {
            if (sps.width <= 0 || sps.height <= 0 || sps.profileName.empty() || sps.levelName.empty()) std::abort();
        } else if (strWhy.empty()) {
            std::abort();
        }
        SequenceDisplayInfo display;
        if (ReadSequenceDisplayExtension(pData, nSize, display) != display.present) std::abort();
        PictureCodingInfo picture;
        if (ReadFirstPictureCoding(pData, nSize, picture) &&
            (picture.pictureStructure < 1 || picture.pictureCodingType < 1 || picture.pictureCodingType > 3))
            std::abort();
    }
    // The file-level searches from the start, whatever the first bytes.
    if (SkipId3v2Tags(file, 0) < 0) std::abort();
    const int64_t nPair = FindAudioFramePair(file, 0, 64 * 1024);
    if (nPair >= static_cast<int64_t>(nSize)) std::abort();
    const int64_t nPack = FindCdxaFirstPack(file, 0, nSize);
    if (nPack >= static_cast<int64_t>(nSize)) std::abort();
    file.Seek(0, CFile::begin);  // identification wants the file at its start

    // Offsets a previous file left behind are part of the state the pages see.
    StreamLayout layout{nSize > 0 ? pData[0] : 0, nSize > 1 ? pData[1] : 0};
    unsigned char abFirst[4];
    std::string strNote;
    const FileKind kind = DetectFileKind(file, layout, abFirst, &strNote);
    const std::string strReport = FormatNotMpegReport(abFirst, strNote);
    if (strReport.size() > 91 + 1 + 80) std::abort();

    if (kind == FileKindSystem) {
        const SystemHeaderInfo info = AnalyzeSystemStream(file, layout, [](const char*) {});
        for (const ProgramStreamEntry& e : info.vStreams)
            if (StreamKindText(e.nStreamId, e.nSubStreamId) == nullptr) std::abort();
    }
    if (kind != FileKindNotMpeg) {
        SequenceHeaderInfo info;
        ReadSequenceHeader(file, layout, info);
        if (info.strUserData.size() > 253) std::abort();
        unsigned char abHeader[4] = {};
        file.Seek(layout.m_nAudioOffset, CFile::begin);
        file.Read(abHeader, 4);
        const AudioHeaderInfo audio = DecodeAudioHeader(abHeader);
        if (audio.bValid && audio.pszSampleFreq == nullptr) std::abort();
    }

    // The transport analysis, in the packet size the first bytes give, or
    // one picked by the first byte so that every input reaches it.
    file.Seek(0, CFile::begin);
    unsigned char abProbe[kTransportProbeBytes] = {};
    const uint32_t nProbe = file.Read(abProbe, sizeof abProbe);
    static const unsigned kSizes[] = {188, 192, 204};
    unsigned nPacketSize = DetectTransportPacketSize(abProbe, nProbe);
    if (nPacketSize == 0) nPacketSize = kSizes[(nSize > 0 ? pData[0] : 0) % 3];
    const TransportStreamInfo ts = AnalyzeTransportStream(file, nPacketSize);
    if (ts.video.abData.size() > kTransportVideoBytes || ts.audio.abData.size() > kTransportAudioBytes) std::abort();
    for (const TransportElementaryStream& es : ts.streams)
        if (es.pszName == nullptr || *es.pszName == '\0') std::abort();
    file.Close();

    // The counters of the whole-file pass on the bare bytes, fed in pieces
    // that cut start codes and frame headers at every place.
    {
        AudioFrameCounter audio;
        VideoPictureCounter video;
        for (size_t i = 0, nStep = 1; i < nSize; i += nStep, nStep = nStep % 7 + 1) {
            const size_t n = std::min(nStep, nSize - i);
            audio.Feed(pData + i, n);
            video.Feed(pData + i, n);
        }
        audio.Finish();
        video.Finish();
        if (audio.Frames() < 0 || audio.FrameBytes() > static_cast<int64_t>(nSize)) std::abort();
        if (video.FieldPictures() > video.Pictures() || video.Frames() > video.Pictures()) std::abort();
    }

    // The report with the whole-file pass, as orvane-info --count makes it,
    // with the disc checks (--check auto) and the rate over time (--rates).
    ReportOptions options;
    options.bCount = true;
    options.bCheck = true;
    options.bRates = true;
    const FileReport report = ReportFile(strPath, nullptr, options);
    // The same read in regions of one page or two (by the size), on the
    // thread that reads them ahead: every packet and start code a region's
    // end cuts, a cut packet's rest in the next region's first bytes or
    // past them.
    {
        ReportOptions regions = options;
        regions.passReading = {PassReading::regions, (nSize & 4) ? size_t{8192} : size_t{4096}};
        const FileReport r = ReportFile(strPath, nullptr, regions);
        if (r.json != report.json || r.strError != report.strError) std::abort();
        for (const RateSpan span : {RateSpan::Second, RateSpan::Gop})
            if (RatesCsvRows("f", r.disc, span) != RatesCsvRows("f", report.disc, span)) std::abort();
    }
    // A transport stream in chunks of a few packets on the pool's threads,
    // joined in order (other kinds are read as without the chunks).
    {
        ReportOptions chunks = options;
        chunks.passReading.mode = PassReading::chunks;
        chunks.passReading.nChunkBytes = (nSize & 8) ? 900 : 2000;
        chunks.passReading.nPieceBytes = (nSize & 16) ? 900 : 1500;
        const FileReport r = ReportFile(strPath, nullptr, chunks);
        if (r.json != report.json || r.strError != report.strError) std::abort();
        for (const RateSpan span : {RateSpan::Second, RateSpan::Gop})
            if (RatesCsvRows("f", r.disc, span) != RatesCsvRows("f", report.disc, span)) std::abort();
    }
    if (report.bReported) {
        const std::string strCheck = FormatDiscText(report.json);
        for (unsigned char ch : strCheck)
            if (ch < 0x20 && ch != '\n') std::abort();
        const std::string strRates = RatesCsvRows("f", report.disc, (nSize & 2) ? RateSpan::Gop : RateSpan::Second);
        if (!strRates.empty() && strRates.back() != '\n') std::abort();
    }
    const std::string strText = FormatTextReport(report.json, (nSize & 1) != 0);  // --details for odd sizes
    // Nothing of the file reaches the terminal unescaped.
    for (unsigned char ch : strText)
        if (ch < 0x20 && ch != '\n') std::abort();
    const std::string strJson = report.json.dump(2, ' ', false, Json::error_handler_t::strict);
    if (strJson.empty()) std::abort();
    // The table forms: one line a file, whatever the texts hold.
    static const std::vector<FieldPath> s_vFields = DefaultTableFields();
    const std::string strRow = TableRow(TableKind::Tsv, report.json, s_vFields);
    if (strRow.find('\n') != strRow.size() - 1) std::abort();
    return 0;
}
