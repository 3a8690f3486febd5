// SPDX-License-Identifier: MIT
// Every elementary stream of the open file, each with its id, kind, format,
// the file offset of its first packet and its first header decoded to
// numbers: the part of the file's description that both front ends show as
// the stream list.
#pragma once

#include "FileKind.h"
#include "disc/DiscFigures.h"
#include "scan/StreamFigures.h"

#include <cstdint>
#include <string>
#include <vector>

class CFile;

enum class StreamKind { Video, Audio, Subtitle, Data };

// What a stream holds, as far as its id, its stream type, its descriptors or
// its first bytes tell.
enum class StreamFormat {
    Unknown,
    MpegVideo,  // MPEG-1 or MPEG-2 video: the sequence header tells which
    MpegAudio,
    Ac3,
    Eac3,
    Dts,
    Lpcm,
    Aac,
    H264,
    Hevc,
    Subpicture,
    DvbSubtitles,
    Teletext,
    Navigation,
    Padding,
    PrivateData,
};

// The numbers of a stream's first header; 0 (or empty, or -1 for flags)
// where the format has no such value or the header was not decoded.
struct StreamValues {
    int nSampleRate = 0;  // Hz
    int nChannels = 0;
    std::string strChannelLayout;  // "3/2+LFE", "2/0"
    long long nBitRate = 0;        // bit/s
    int nBitsPerSample = 0;
    int nWidth = 0;  // pixels (H.264: after cropping)
    int nHeight = 0;
    long long nFrameRateNum = 0;  // frames per second as num / den
    long long nFrameRateDen = 0;
    int nDisplayWidth = 0;  // MPEG-2 sequence display extension
    int nDisplayHeight = 0;
    int nTopFieldFirst = -1;  // MPEG-2: of the first picture
    int nProgressiveFrame = -1;
    int nPictureStructure = 0;  // 1 top field, 2 bottom field, 3 frame
    std::string strProfile;     // "Main@Main", "High", "LC"
    std::string strLevel;       // H.264: "4.0"
    std::string strChromaFormat;
    int nBsid = -1;        // AC-3 and E-AC-3 bit stream id
    int nDialnorm = 0;     // dialogue normalisation in dB, -1 to -31; 0 none
    int nMpegVersion = 0;  // MPEG audio: 1, 2, or 25 for 2.5; MPEG video: 1 or 2
    int nLayer = 0;        // MPEG audio layer
    int nAspectCode = 0;       // MPEG video: aspect_ratio_information (1 square, 2 4:3, 3 16:9, 4 2.21:1)
    long long nVbvBufferBits = 0;  // MPEG video: vbv_buffer_size x 16 kbit
};

struct StreamEntry {
    int nStreamId = -1;     // PES stream_id; -1 when no packet of the stream was met
    int nSubStreamId = -1;  // private stream 1: the first data byte
    int nPid = -1;          // transport stream
    int nProgram = -1;      // transport stream: program_number
    int nStreamType = -1;   // transport stream: stream_type of the map table
    StreamKind nKind = StreamKind::Data;
    StreamFormat nFormat = StreamFormat::Unknown;
    int64_t nOffset = -1;     // file offset of the first packet (of its time code in 192-byte packets)
    std::string strLanguage;  // ISO 639 code of a transport stream's language descriptor
    bool bDecoded = false;    // the first header was read into values
    std::string strReason;    // why a stream that has a reader was not decoded
    // The format was guessed from the PES stream id alone (no table said
    // it): the payload decides before it is decoded.
    bool bFormatFromStreamId = false;
    StreamValues values;
    // Where the pages read the stream: the file offset of its first audio
    // frame header, or where the search for its sequence header starts;
    // -1 when it has none in the file (a transport stream's payload).
    int64_t nPageOffset = -1;
    // The first bytes of the stream's payload, taken out of its packets,
    // and the file offset of the first of them (transport streams).
    std::vector<unsigned char> abPayload;
    int64_t nPayloadOffset = -1;
    // Its time stamps, duration and counts (analysis/scan).
    StreamFigures figures;
};

struct FileStreams {
    std::vector<StreamEntry> streams;  // in the order met (transport: program and map order)
    FileFigures figures;               // the whole file's duration, start and rate
    DiscFigures disc;                  // packs, video buffer and rate over time (whole-file pass)
};

// How much of a system or program stream is walked for its streams.
constexpr uint64_t kStreamWalkBytes = 2 * 1024 * 1024;

// The streams of an open file of the given kind, read from the file (which
// is left at an undefined position). nStart: where the first pack start code
// stands (system streams) or where the bare stream's first header lies
// (audio, video).
FileStreams FindFileStreams(CFile& file, FileKind kind, int64_t nStart);

// The format as users name it: "MPEG-2 video", "MPEG-1 Layer II", "AC-3";
// empty for an unknown format.
std::string StreamFormatName(const StreamEntry& entry);
// "video", "audio", "subtitle", "data".
const char* StreamKindName(StreamKind kind);
// The stream's id as the report writes it: "E0", "BD 80", "PID 0x0101".
std::string StreamIdText(const StreamEntry& entry);
// Its main values in one line: "AC-3 3/2+LFE, 448 kbit/s, 48 kHz, eng";
// a stream not decoded gives its format (or kind) and the reason.
std::string StreamSummaryText(const StreamEntry& entry);

// Fills values from entry.abPayload by the reader of entry.nFormat; sets
// bDecoded or strReason. Used by FindFileStreams; kept apart so that a
// reader is reached from any payload.
void DecodeStream(StreamEntry& entry);
