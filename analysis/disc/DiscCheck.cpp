// SPDX-License-Identifier: MIT
#include "DiscCheck.h"

#include "container/StreamList.h"

#include <algorithm>
#include <initializer_list>

namespace {

// One target's limits, for one television system. Where they come from:
// Video CD 2.0 and Super Video CD: the White Book as the public
// descriptions of the formats give it (IEC 62107 for SVCD); DVD-Video: the
// public descriptions of the DVD-Video book's video, audio and program
// stream restrictions. Where the descriptions disagree, the rule's text
// says so.
struct Size {
    int w, h;
};

struct TargetLimits {
    DiscTarget target;
    bool bPal;
    const char* pszName;
    bool bMpeg1, bMpeg2;  // video standards allowed
    std::initializer_list<Size> sizes;
    int nRateNum, nRateDen;                // the frame rate
    int nFilmRateNum;                      // 0, or 24000 (/1001) coded with pulldown
    int64_t nVideoRate;                    // bit/s: VCD exact (constant), else the highest
    int64_t nVbvBits;                      // vbv_buffer_size at most
    int nMaxGop;                           // pictures per GOP at most, 0 no limit
    int nMaxAudio;                         // audio streams at most
    int nSampleRate;                       // Hz
    int64_t nMinAudioRate, nMaxAudioRate;  // MPEG audio, bit/s
    int nPackBytes;
    int64_t nMuxRate;  // bit/s: VCD exact, else the highest
    bool bNavigation;  // DVD: a navigation pack per VOBU
};

// clang-format off
// Video CD 2.0: MPEG-1 at 352 x 288 (25 Hz) or 352 x 240 (29.97 Hz, or
// 23.976 Hz film); 1,151,929.1 bit/s constant video (the White Book's
// figure; encoders write 1,150,000 or 1,152,000 in the header) and a mux of
// 75 sectors of 2352 bytes a second, 1,411,200 bit/s; vbv_buffer_size 20
// (40 KiB); one MPEG-1 Layer II stream at 44.1 kHz and 224 kbit/s;
// 2324-byte packs, one to a Mode 2 Form 2 sector.
const TargetLimits kVcdPal{DiscTarget::VideoCd, true, "Video CD 2.0 (PAL)", true, false, {{352, 288}},
                           25, 1, 0, 1151929, 20 * 16384, 0, 1, 44100, 224000, 224000, 2324, 1411200, false};
const TargetLimits kVcdNtsc{DiscTarget::VideoCd, false, "Video CD 2.0 (NTSC)", true, false, {{352, 240}},
                            30000, 1001, 24000, 1151929, 20 * 16384, 0, 1, 44100, 224000, 224000, 2324, 1411200,
                            false};
// Super Video CD (IEC 62107): MPEG-2 at 480 x 576 or 480 x 480, variable
// up to 2.6 Mbit/s of video; vbv_buffer_size 112 (MP@ML); up to two MPEG-1
// Layer II streams at 44.1 kHz, 32 to 384 kbit/s; 2324-byte packs; video
// and audio together at most 2.778 Mbit/s (some descriptions: 2.7), for a
// 2x CD drive. The GOP: descriptions give 15 (PAL) and 18 (NTSC) pictures, some
// 19 for both; the smaller figures are taken.
const TargetLimits kSvcdPal{DiscTarget::SuperVideoCd, true, "Super Video CD (PAL)", false, true, {{480, 576}},
                            25, 1, 0, 2600000, 112 * 16384, 15, 2, 44100, 32000, 384000, 2324, 2778000, false};
const TargetLimits kSvcdNtsc{DiscTarget::SuperVideoCd, false, "Super Video CD (NTSC)", false, true, {{480, 480}},
                             30000, 1001, 24000, 2600000, 112 * 16384, 18, 2, 44100, 32000, 384000, 2324, 2778000,
                             false};
// DVD-Video: MPEG-2 MP@ML at 720, 704 or 352 x 576 / 480, or 352 x 288 /
// 240 (also MPEG-1 at 352 x 288 / 240); at most 9.8 Mbit/s of video and
// 10.08 Mbit/s for the mux; vbv_buffer_size 112 (224 KiB); a GOP of at
// most 15 (PAL) or 18 (NTSC) pictures; audio at 48 kHz (LPCM also 96 kHz),
// at most 8 streams, MPEG audio up to 384 kbit/s (MPEG-1 Layer II); at
// most 32 subpicture streams; 2048-byte packs with a navigation pack at
// the start of each video object unit.
const TargetLimits kDvdPal{DiscTarget::Dvd, true, "DVD-Video (PAL)", true, true,
                           {{720, 576}, {704, 576}, {352, 576}, {352, 288}}, 25, 1, 0, 9800000, 112 * 16384, 15, 8,
                           48000, 32000, 384000, 2048, 10080000, true};
const TargetLimits kDvdNtsc{DiscTarget::Dvd, false, "DVD-Video (NTSC)", true, true,
                            {{720, 480}, {704, 480}, {352, 480}, {352, 240}}, 30000, 1001, 24000, 9800000,
                            112 * 16384, 18, 8, 48000, 32000, 384000, 2048, 10080000, true};
// clang-format on

const TargetLimits& LimitsOf(DiscTarget target, bool bPal) {
    switch (target) {
    case DiscTarget::SuperVideoCd: return bPal ? kSvcdPal : kSvcdNtsc;
    case DiscTarget::Dvd: return bPal ? kDvdPal : kDvdNtsc;
    default: return bPal ? kVcdPal : kVcdNtsc;
    }
}

std::string Num(int64_t n) { return std::to_string(n); }

// 1411200 as "1,411,200": figures in the rules are read by people.
std::string Grouped(int64_t n) {
    std::string s = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string Bits(int64_t n) {
    std::string s = Grouped(n);
    s += " bit/s";
    return s;
}

std::string RateText(long long num, long long den) {
    if (den <= 0 || num <= 0) return "unknown";
    if (den == 1) return Num(num) + " Hz";
    // Two decimals, by integers.
    const long long n = (num * 100 + den / 2) / den;
    std::string s = Num(n / 100);
    s += '.';
    s += static_cast<char>('0' + n / 10 % 10);
    s += static_cast<char>('0' + n % 10);
    s += " Hz";
    return s;
}

const char* AspectText(int nCode, bool bMpeg2) {
    if (bMpeg2) {
        static const char* const k[] = {"forbidden", "square pixels", "4:3", "16:9", "2.21:1"};
        return nCode >= 0 && nCode <= 4 ? k[nCode] : "reserved";
    }
    // The MPEG-1 pel aspect ratios, height over width of a pixel.
    static const char* const k[] = {"forbidden",
                                    "square pixels",
                                    "0.6735",
                                    "0.7031 (625-line 16:9)",
                                    "0.7615",
                                    "0.8055",
                                    "0.8437 (525-line 16:9)",
                                    "0.8935",
                                    "0.9157 (625-line 4:3)",
                                    "0.9815",
                                    "1.0255",
                                    "1.0695",
                                    "1.0950 (525-line 4:3)",
                                    "1.1575",
                                    "1.2015",
                                    "reserved"};
    return nCode >= 0 && nCode <= 15 ? k[nCode] : "reserved";
}

class Rules {
public:
    // Room for every rule first: a rule is filled in through the reference
    // Add gave after later rules were added.
    explicit Rules(std::vector<DiscRule>& v) : m_v(v) { m_v.reserve(32); }
    DiscRule& Add(const char* pszId, const char* pszName, const std::string& strLimit, const char* pszText) {
        if (m_v.size() == m_v.capacity()) m_v.reserve(m_v.size() * 2);  // never with today's rules
        m_v.emplace_back();
        DiscRule& r = m_v.back();
        r.strId = pszId;
        r.strName = pszName;
        r.strLimit = strLimit;
        r.strText = pszText;
        return r;
    }
    static void Set(DiscRule& r, bool bPass, const std::string& strMeasured) {
        r.result = bPass ? RuleResult::Pass : RuleResult::Fail;
        r.strMeasured = strMeasured;
    }

private:
    std::vector<DiscRule>& m_v;
};

const StreamEntry* FirstVideo(const FileStreams& s) {
    for (const StreamEntry& e : s.streams)
        if (e.nFormat == StreamFormat::MpegVideo && e.bDecoded) return &e;
    return nullptr;
}

bool IsPal(const FileStreams& streams) {
    const StreamEntry* v = FirstVideo(streams);
    if (!v) return true;
    const StreamValues& x = v->values;
    if (x.nFrameRateDen > 0) {
        if (x.nFrameRateNum == 25 * x.nFrameRateDen || x.nFrameRateNum == 50 * x.nFrameRateDen) return true;
        if (x.nFrameRateDen == 1001) return false;
    }
    return x.nHeight % 288 == 0 || x.nHeight == 576;
}

int AudioStreams(const FileStreams& s) {
    int n = 0;
    for (const StreamEntry& e : s.streams) n += e.nKind == StreamKind::Audio ? 1 : 0;
    return n;
}

std::string AudioName(const StreamEntry& e) {
    std::string s = StreamFormatName(e);
    return s.empty() ? std::string("unknown audio") : s;
}

void VideoRules(Rules& rules, const TargetLimits& t, const FileStreams& streams, bool bPass) {
    int nVideo = 0;
    for (const StreamEntry& e : streams.streams) nVideo += e.nKind == StreamKind::Video ? 1 : 0;
    Rules::Set(rules.Add("video.stream", "Video stream", "one MPEG video stream",
                         "The disc holds one MPEG-1 or MPEG-2 video stream a track or title."),
               nVideo == 1 && FirstVideo(streams), Num(nVideo));
    const StreamEntry* pv = FirstVideo(streams);
    const char* pszStd = t.bMpeg1 && t.bMpeg2 ? "MPEG-1 or MPEG-2" : t.bMpeg1 ? "MPEG-1" : "MPEG-2";
    DiscRule& rStd = rules.Add("video.standard", "Video standard", pszStd,
                               "Video CD is MPEG-1, Super Video CD MPEG-2, DVD-Video either.");
    DiscRule& rSize = rules.Add("video.size", "Frame size", "", "The frame size the target's system allows.");
    for (const Size& s : t.sizes) {
        if (!rSize.strLimit.empty()) rSize.strLimit += ", ";
        rSize.strLimit += Num(s.w) + " x " + Num(s.h);
    }
    std::string strRate = RateText(t.nRateNum, t.nRateDen);
    if (t.nFilmRateNum) strRate += " (23.98 Hz film with pulldown)";
    DiscRule& rRate = rules.Add("video.frame-rate", "Frame rate", strRate,
                                "PAL discs play at 25 frames a second, NTSC discs at 29.97; film at 23.976 is "
                                "accepted by the descriptions of the NTSC discs as coded with 3:2 pulldown.");
    const bool bMpeg2Target = !t.bMpeg1;
    // A Video CD player shows every picture at 4:3, whatever pixel shape its
    // stream names: another shape distorts the picture but does not stop it.
    const bool bVideoCd = t.target == DiscTarget::VideoCd;
    DiscRule& rAspect =
        rules.Add("video.aspect", "Aspect ratio",
                  bMpeg2Target ? "4:3 or 16:9"
                  : t.bMpeg2   ? "4:3 or 16:9 (MPEG-1: 4:3)"
                               : "a pixel shape of the MPEG-1 table (shown at 4:3)",
                  bVideoCd ? "A Video CD is shown at 4:3: the 625- or 525-line 4:3 pixel shape (or square, which "
                             "descriptions also name) shows it undistorted; another shape of the table plays "
                             "distorted; a forbidden or reserved code fails."
                           : "MPEG-2 gives the display aspect (4:3 or 16:9); MPEG-1 the pixel shape, for a 4:3 "
                             "picture square or the 625- or 525-line shape.");
    if (!pv) return;
    const StreamValues& x = pv->values;
    const bool bMpeg2 = x.nMpegVersion == 2;
    Rules::Set(rStd, bMpeg2 ? t.bMpeg2 : t.bMpeg1, bMpeg2 ? "MPEG-2" : "MPEG-1");
    bool bSize = false;
    for (const Size& s : t.sizes) bSize = bSize || (s.w == x.nWidth && s.h == x.nHeight);
    Rules::Set(rSize, bSize, Num(x.nWidth) + " x " + Num(x.nHeight));
    const bool bRate =
        x.nFrameRateDen > 0 && (x.nFrameRateNum * t.nRateDen == t.nRateNum * x.nFrameRateDen ||
                                (t.nFilmRateNum && x.nFrameRateNum * 1001 == t.nFilmRateNum * x.nFrameRateDen));
    Rules::Set(rRate, bRate, RateText(x.nFrameRateNum, x.nFrameRateDen));
    const bool bAspect = bMpeg2     ? x.nAspectCode == 2 || x.nAspectCode == 3
                         : bVideoCd ? x.nAspectCode >= 1 && x.nAspectCode <= 14
                                    : x.nAspectCode == 1 || x.nAspectCode == 8 || x.nAspectCode == 12;
    Rules::Set(rAspect, bAspect, AspectText(x.nAspectCode, bMpeg2));

    const int64_t nHeaderRate = x.nBitRate;
    if (t.target == DiscTarget::VideoCd) {
        // The header holds the rate in 400 bit/s units: 1,150,000 to 1,152,000 are the one rate.
        DiscRule& r = rules.Add("video.bit-rate", "Video bit rate", Bits(t.nVideoRate) + " constant",
                                "The sequence header's rate; the White Book gives 1,151,929.1 bit/s, encoders "
                                "write 1,150,000 or 1,152,000 (descriptions differ), so both are taken.");
        if (nHeaderRate > 0) Rules::Set(r, nHeaderRate >= 1150000 && nHeaderRate <= 1152000, Bits(nHeaderRate));
        else Rules::Set(r, false, "variable");
        DiscRule& rc = rules.Add("video.constant-rate", "Constant rate", "a fixed rate in the header",
                                 "Video CD video has one rate: the header gives it, not the MPEG-1 variable-rate "
                                 "marker; the multiplex keeps the CD's rate constant (mpeg2enc leaves vbv_delay "
                                 "unset and lets the multiplex pad, so vbv_delay is not asked for).");
        Rules::Set(rc, nHeaderRate > 0, nHeaderRate > 0 ? "fixed" : "variable");
    } else {
        DiscRule& r = rules.Add("video.bit-rate", "Video bit rate", "at most " + Bits(t.nVideoRate),
                                "The sequence header's rate, the highest the buffer is filled at.");
        if (nHeaderRate > 0) Rules::Set(r, nHeaderRate <= t.nVideoRate, Bits(nHeaderRate));
        // A decoder fed at the limit takes out of its buffer at most the
        // limit's bits in a second and the full buffer besides: a second of
        // pictures may pass the rate by that much and still play.
        const int64_t nPeakLimit = t.nVideoRate + t.nVbvBits;
        DiscRule& rp = rules.Add("video.peak-rate", "Peak video rate", "at most " + Bits(nPeakLimit),
                                 "The video's bytes in any one second of display, counted over the whole stream, "
                                 "against the rate limit and the buffer's bits together (what a decoder fed at "
                                 "the limit can take out in a second).");
        if (bPass && pv->figures.nPeakBitRate > 0)
            Rules::Set(rp, pv->figures.nPeakBitRate <= nPeakLimit, Bits(pv->figures.nPeakBitRate));
    }
    DiscRule& rv = rules.Add("video.vbv-size", "Video buffer size", "at most " + Grouped(t.nVbvBits) + " bits",
                             "vbv_buffer_size in the sequence header: the decoder's buffer the player has.");
    if (x.nVbvBufferBits > 0) Rules::Set(rv, x.nVbvBufferBits <= t.nVbvBits, Grouped(x.nVbvBufferBits) + " bits");
    DiscRule& rb = rules.Add("video.buffer", "Video buffer", "no underflow or overflow",
                             "The decoder's buffer filled at the header's rate and emptied of each picture at its "
                             "decoding time never runs dry or over.");
    if (bPass) {
        const VbvFigures& b = streams.disc.vbv;
        if (b.bSimulated) {
            std::string s = b.bUnderflow  ? "underflow"
                            : b.bOverflow ? "overflow"
                                          : "lowest fill " + Grouped(b.nMinFillBits) + " bits";
            if (b.nFirstFaultPicture >= 0) {
                s += " at picture ";
                s += Num(b.nFirstFaultPicture);
                s += ", ";
                s += Num(b.nFirstFaultUs / 1000);
                s += " ms";
            }
            Rules::Set(rb, !b.bUnderflow && !b.bOverflow, s);
        } else {
            rb.strMeasured = "not simulated: " + b.strNotSimulated;
        }
    }
    if (t.nMaxGop > 0) {
        DiscRule& r = rules.Add("video.gop-length", "GOP length", "at most " + Num(t.nMaxGop) + " pictures",
                                "A group of pictures lasts at most about 0.6 s so that the player can seek.");
        if (bPass && pv->figures.bGop)
            Rules::Set(r, pv->figures.gop.nMaxPictures <= t.nMaxGop, Num(pv->figures.gop.nMaxPictures) + " pictures");
    }
}

void AudioRules(Rules& rules, const TargetLimits& t, const FileStreams& streams, bool bPal) {
    const int nAudio = AudioStreams(streams);
    const bool bDvd = t.target == DiscTarget::Dvd;
    Rules::Set(rules.Add("audio.streams", "Audio streams",
                         bDvd               ? "at most 8"
                         : t.nMaxAudio == 1 ? "1"
                                            : "1 or 2",
                         bDvd ? "DVD-Video: up to eight audio streams."
                         : t.nMaxAudio == 1
                             ? "Video CD 2.0: one MPEG-1 Layer II stream (some descriptions allow a second)."
                             : "Super Video CD: up to two stereo streams (or four mono)."),
               bDvd ? nAudio <= 8 : nAudio >= 1 && nAudio <= t.nMaxAudio, Num(nAudio));
    DiscRule& rf = rules.Add("audio.format", "Audio format",
                             !bDvd  ? "MPEG-1 Layer II"
                             : bPal ? "LPCM, AC-3, DTS or MPEG audio"
                                    : "LPCM, AC-3, DTS or MPEG audio, with one LPCM or AC-3",
                             bDvd ? "DVD-Video audio; an NTSC disc needs an LPCM or AC-3 stream, MPEG audio and DTS "
                                    "only beside one."
                                  : "Video CD and Super Video CD audio is MPEG-1 Layer II (SVCD also allows the "
                                    "MPEG-2 multichannel extension).");
    DiscRule& rs = rules.Add("audio.sample-rate", "Audio sample rate", bDvd ? "48 kHz (LPCM also 96 kHz)" : "44.1 kHz",
                             bDvd ? "DVD-Video audio is sampled at 48 kHz." : "CD video audio is sampled at 44.1 kHz.");
    DiscRule& rr =
        rules.Add("audio.bit-rate", "Audio bit rate",
                  t.nMinAudioRate == t.nMaxAudioRate ? Bits(t.nMaxAudioRate)
                                                     : Grouped(t.nMinAudioRate) + " to " + Bits(t.nMaxAudioRate),
                  bDvd               ? "MPEG audio up to 384 kbit/s, AC-3 up to 448 kbit/s, LPCM up to 6.144 Mbit/s."
                  : t.nMaxAudio == 1 ? "Video CD 2.0 audio: 224 kbit/s."
                                     : "Super Video CD audio: 32 to 384 kbit/s.");
    if (nAudio == 0) return;
    bool bFormat = true, bRateOk = true, bBits = true, bLpcmOrAc3 = false, bRate = false, bBitRate = false;
    std::string strFormats, strRates, strBits;
    for (const StreamEntry& e : streams.streams) {
        if (e.nKind != StreamKind::Audio) continue;
        const StreamValues& x = e.values;
        const bool bMpegL2 = e.nFormat == StreamFormat::MpegAudio && x.nMpegVersion == 1 && x.nLayer == 2;
        const bool bMpeg = e.nFormat == StreamFormat::MpegAudio;
        bLpcmOrAc3 = bLpcmOrAc3 || e.nFormat == StreamFormat::Lpcm || e.nFormat == StreamFormat::Ac3;
        if (bDvd)
            bFormat = bFormat && (bMpeg || e.nFormat == StreamFormat::Lpcm || e.nFormat == StreamFormat::Ac3 ||
                                  e.nFormat == StreamFormat::Dts);
        else bFormat = bFormat && bMpegL2;
        if (!strFormats.empty()) strFormats += ", ";
        strFormats += AudioName(e);
        if (x.nSampleRate > 0) {
            bRate = true;
            const bool bOk =
                x.nSampleRate == t.nSampleRate || (e.nFormat == StreamFormat::Lpcm && bDvd && x.nSampleRate == 96000);
            bRateOk = bRateOk && bOk;
            if (!strRates.empty()) strRates += ", ";
            strRates += Grouped(x.nSampleRate) + " Hz";
        }
        if (x.nBitRate > 0) {
            bBitRate = true;
            int64_t nMin = t.nMinAudioRate, nMax = t.nMaxAudioRate;
            if (bDvd && e.nFormat == StreamFormat::Ac3) nMax = 448000;
            if (bDvd && e.nFormat == StreamFormat::Lpcm) nMin = 0, nMax = 6144000;
            if (bDvd && e.nFormat == StreamFormat::Dts) nMin = 0, nMax = 1536000;
            bBits = bBits && x.nBitRate >= nMin && x.nBitRate <= nMax;
            if (!strBits.empty()) strBits += ", ";
            strBits += Bits(x.nBitRate);
        }
    }
    if (bDvd && !bPal) bFormat = bFormat && bLpcmOrAc3;
    Rules::Set(rf, bFormat, strFormats);
    if (bRate) Rules::Set(rs, bRateOk, strRates);
    if (bBitRate) Rules::Set(rr, bBits, strBits);
}

void MuxRules(Rules& rules, const TargetLimits& t, const FileStreams& streams, FileKind kind, bool bPass) {
    const bool bDvd = t.target == DiscTarget::Dvd;
    const bool bSystem = kind == FileKindSystem;
    Rules::Set(rules.Add("mux.stream", "Multiplex",
                         t.target == DiscTarget::VideoCd ? "MPEG-1 system stream" : "MPEG-2 program stream",
                         "The disc's tracks hold video and audio multiplexed in packs; a bare stream or a "
                         "transport stream must be multiplexed first."),
               bSystem,
               kind == FileKindTransport ? "transport stream"
               : bSystem                 ? "packs"
                                         : "bare stream");
    if (!bSystem) return;
    const PackFigures& p = streams.disc.packs;
    const bool bCounted = bPass && p.nPacks > 0;
    DiscRule& rForm =
        rules.Add("mux.pack-form", "Pack headers",
                  t.target == DiscTarget::VideoCd ? "MPEG-1"
                  : bDvd                          ? "MPEG-2"
                                                  : "MPEG-2",
                  "Video CD packs carry the MPEG-1 pack header, Super Video CD and DVD-Video the MPEG-2 one.");
    if (bCounted) Rules::Set(rForm, p.bMpeg2 == (t.target != DiscTarget::VideoCd), p.bMpeg2 ? "MPEG-2" : "MPEG-1");
    DiscRule& rSize = rules.Add("mux.pack-size", "Pack size", Num(t.nPackBytes) + " bytes",
                                bDvd ? "DVD-Video packs fill a 2048-byte sector each."
                                     : "CD video packs fill the 2324 bytes of a Mode 2 Form 2 sector each (the file as "
                                       "muxed; a track read from the disc is unwrapped to them).");
    if (bCounted) {
        std::string s = Num(p.nCommonPackBytes) + " bytes";
        if (p.nMinPackBytes != p.nMaxPackBytes) s += " (" + Num(p.nMinPackBytes) + " to " + Num(p.nMaxPackBytes) + ")";
        Rules::Set(rSize,
                   p.nPacks == 1 ? p.nCommonPackBytes <= t.nPackBytes
                                 : p.nMinPackBytes == t.nPackBytes && p.nMaxPackBytes == t.nPackBytes,
                   s);
    }
    const bool bVcd = t.target == DiscTarget::VideoCd;
    DiscRule& rRate = rules.Add("mux.rate", "Mux rate", (bVcd ? "" : "at most ") + Bits(t.nMuxRate),
                                bVcd   ? "program_mux_rate: 75 sectors of 2352 bytes a second, the CD's rate at 1x."
                                : bDvd ? "program_mux_rate: at most 10.08 Mbit/s."
                                       : "program_mux_rate: at most the CD's rate at 2x (descriptions give the sum "
                                         "of video and audio as 2.7 to 2.778 Mbit/s).");
    if (t.target == DiscTarget::SuperVideoCd) {
        // What the descriptions limit is the streams' rates together;
        // program_mux_rate is left to the multiplexer (ffmpeg writes more
        // than twice the CD's rate, mplex less).
        rRate.strName = "Video and audio rate";
        rRate.strLimit = "at most " + Bits(t.nMuxRate);
        rRate.strText = "The video's header rate and the audio rates together; descriptions give 2.7 to "
                        "2.778 Mbit/s, the larger is taken.";
        int64_t nSum = 0;
        bool bAll = true;
        for (const StreamEntry& e : streams.streams)
            if (e.nKind == StreamKind::Video || e.nKind == StreamKind::Audio) {
                bAll = bAll && e.values.nBitRate > 0;
                nSum += e.values.nBitRate;
            }
        if (bAll && nSum > 0) Rules::Set(rRate, nSum <= t.nMuxRate, Bits(nSum));
    } else if (bCounted && p.nMaxMuxRate >= 0) {
        std::string s = Bits(p.nMaxMuxRate);
        if (p.nFirstMuxRate != p.nMaxMuxRate) s = Bits(p.nFirstMuxRate) + " to " + s;
        Rules::Set(rRate,
                   bVcd ? p.nFirstMuxRate == t.nMuxRate && p.nMaxMuxRate == t.nMuxRate : p.nMaxMuxRate <= t.nMuxRate,
                   s);
    }
    DiscRule& rSys = rules.Add("mux.system-header", "System header", "present",
                               "The first pack carries a system header with the stream bounds.");
    if (bCounted) Rules::Set(rSys, p.nSystemHeaders > 0, Num(p.nSystemHeaders));
    if (t.bNavigation) {
        DiscRule& r = rules.Add("mux.navigation", "Navigation packs", "present",
                                "Each video object unit begins with a navigation pack: a PCI and a DSI packet of "
                                "private stream 2.");
        if (bCounted) Rules::Set(r, p.nNavigationPacks > 0, Num(p.nNavigationPacks));
    }
    DiscRule& rIds = rules.Add("mux.stream-ids", "Stream ids",
                               bVcd   ? "E0, C0, C1, BE"
                               : bDvd ? "E0, C0 to C7, BD, BE, BF"
                                      : "E0 to E2, C0 to C2, BD, BE",
                               bVcd   ? "Video CD: the video (E0), the audio (C0, C1) and padding."
                               : bDvd ? "DVD-Video: video E0, MPEG audio C0 to C7, private stream 1 (AC-3, DTS, LPCM, "
                                        "subpictures), padding, private stream 2 (navigation)."
                                      : "Super Video CD: video E0 (E1, E2 stills), audio C0 to C2, private stream 1 "
                                        "(subtitles), padding.");
    if (bCounted) {
        bool bOk = true;
        std::string s;
        for (int id : p.streamIds) {
            bool b = id == 0xE0 || id == 0xBE;
            if (bVcd) b = b || id == 0xC0 || id == 0xC1;
            else if (bDvd) b = b || (id >= 0xC0 && id <= 0xC7) || id == 0xBD || id == 0xBF;
            else b = b || id == 0xE1 || id == 0xE2 || (id >= 0xC0 && id <= 0xC2) || id == 0xBD;
            bOk = bOk && b;
            static const char kHex[] = "0123456789ABCDEF";
            if (!s.empty()) s += ", ";
            s += kHex[id >> 4];
            s += kHex[id & 15];
        }
        Rules::Set(rIds, bOk, s);
    }
    if (bDvd) {
        int nSub = 0;
        for (const StreamEntry& e : streams.streams) nSub += e.nFormat == StreamFormat::Subpicture ? 1 : 0;
        Rules::Set(rules.Add("subpicture.streams", "Subpicture streams", "at most 32",
                             "DVD-Video: up to 32 subpicture streams."),
                   nSub <= 32, Num(nSub));
    }
}

void TimestampRule(Rules& rules, const FileStreams& streams, bool bPass) {
    DiscRule& r = rules.Add("timestamps.breaks", "Time stamp breaks", "none",
                            "A time stamp that jumps by more than a second stops or skips many players.");
    if (!bPass) return;
    int64_t n = 0;
    for (const StreamEntry& e : streams.streams) n += e.figures.nBreakCount;
    Rules::Set(r, n == 0, Num(n));
}

int Failed(const DiscVerdict& v, bool bMain) {
    int n = 0;
    for (const DiscRule& r : v.rules)
        if (r.result == RuleResult::Fail && (!bMain || r.strId == "video.size" || r.strId == "video.standard")) ++n;
    return n;
}

}  // namespace

DiscVerdict CheckDisc(const FileStreams& streams, FileKind kind, DiscTarget target) {
    DiscVerdict v;
    v.target = target == DiscTarget::Auto ? BestDiscTarget(streams, kind) : target;
    v.bPal = IsPal(streams);
    const TargetLimits& t = LimitsOf(v.target, v.bPal);
    v.strTarget = t.pszName;
    v.nVideoRateLimit = t.nVideoRate;
    v.nMuxRateLimit = t.nMuxRate;
    const bool bPass = streams.disc.bCounted;
    Rules rules(v.rules);
    VideoRules(rules, t, streams, bPass);
    AudioRules(rules, t, streams, v.bPal);
    MuxRules(rules, t, streams, kind, bPass);
    TimestampRule(rules, streams, bPass);
    for (const DiscRule& r : v.rules) {
        if (r.result == RuleResult::Pass) ++v.nPassed;
        else if (r.result == RuleResult::Fail) ++v.nFailed;
        else ++v.nNotMeasured;
    }
    v.result = v.nFailed > 0 ? RuleResult::Fail : v.nPassed > 0 ? RuleResult::Pass : RuleResult::NotMeasured;
    return v;
}

DiscTarget BestDiscTarget(const FileStreams& streams, FileKind kind) {
    DiscTarget best = DiscTarget::VideoCd;
    int nBestMain = 1 << 20, nBestAll = 1 << 20;
    for (DiscTarget t : {DiscTarget::VideoCd, DiscTarget::SuperVideoCd, DiscTarget::Dvd}) {
        const DiscVerdict v = CheckDisc(streams, kind, t);
        const int nMain = Failed(v, true), nAll = Failed(v, false);
        if (nMain < nBestMain || (nMain == nBestMain && nAll < nBestAll)) best = t, nBestMain = nMain, nBestAll = nAll;
    }
    return best;
}

const char* DiscTargetKey(DiscTarget target) {
    switch (target) {
    case DiscTarget::Auto: return "auto";
    case DiscTarget::VideoCd: return "vcd";
    case DiscTarget::SuperVideoCd: return "svcd";
    case DiscTarget::Dvd: return "dvd";
    }
    return "auto";
}

bool DiscTargetFromKey(const std::string& strKey, DiscTarget& target) {
    for (DiscTarget t : {DiscTarget::Auto, DiscTarget::VideoCd, DiscTarget::SuperVideoCd, DiscTarget::Dvd})
        if (strKey == DiscTargetKey(t)) {
            target = t;
            return true;
        }
    return false;
}

const char* DiscTargetName(DiscTarget target) {
    switch (target) {
    case DiscTarget::Auto: return "Best fit";
    case DiscTarget::VideoCd: return "Video CD 2.0";
    case DiscTarget::SuperVideoCd: return "Super Video CD";
    case DiscTarget::Dvd: return "DVD-Video";
    }
    return "";
}

const char* RuleResultText(RuleResult result) {
    switch (result) {
    case RuleResult::Pass: return "pass";
    case RuleResult::Fail: return "fail";
    case RuleResult::NotMeasured: return "not measured";
    }
    return "";
}
