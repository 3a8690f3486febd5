// SPDX-License-Identifier: MIT
// The streams of an MPEG-1 system stream or an MPEG-2 program stream: every
// stream id met while walking the packets of the first 2 MiB, private
// stream 1 split by its sub-stream id.
#include "StreamList.h"

#include "AudioFrame.h"
#include "AudioHeader.h"
#include "CFile.h"
#include "PackHeader.h"
#include "StartCodes.h"
#include "StreamWalk.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

bool IsPrefix(const unsigned char* p) { return p[0] == 0x00 && p[1] == 0x00 && p[2] == 0x01; }

// The next pack start code in ab[nFrom, n), or n.
size_t FindPack(const unsigned char* ab, size_t nFrom, size_t n) {
    for (size_t i = nFrom; i + 4 <= n; ++i)
        if (IsPrefix(&ab[i]) && ab[i + 3] == kPackStartCode) return i;
    return n;
}

void Classify(StreamEntry& e) {
    const int id = e.nStreamId, sub = e.nSubStreamId;
    if (IsPesVideoStreamId(static_cast<uint8_t>(id))) {
        e.nKind = StreamKind::Video, e.nFormat = StreamFormat::MpegVideo;
    } else if (IsPesAudioStreamId(static_cast<uint8_t>(id))) {
        e.nKind = StreamKind::Audio, e.nFormat = StreamFormat::MpegAudio;
    } else if (id == 0xBE) {
        e.nKind = StreamKind::Data, e.nFormat = StreamFormat::Padding;
    } else if (id == 0xBF) {
        e.nKind = StreamKind::Data, e.nFormat = StreamFormat::Navigation;
    } else if (id == 0xBD && sub >= 0x80 && sub <= 0x87) {
        e.nKind = StreamKind::Audio, e.nFormat = StreamFormat::Ac3;
    } else if (id == 0xBD && sub >= 0x88 && sub <= 0x8F) {
        e.nKind = StreamKind::Audio, e.nFormat = StreamFormat::Dts;
    } else if (id == 0xBD && sub >= 0xA0 && sub <= 0xA7) {
        e.nKind = StreamKind::Audio, e.nFormat = StreamFormat::Lpcm;
    } else if (id == 0xBD && sub >= 0x20 && sub <= 0x3F) {
        e.nKind = StreamKind::Subtitle, e.nFormat = StreamFormat::Subpicture;
    } else {
        e.nKind = StreamKind::Data, e.nFormat = StreamFormat::Unknown;
    }
}

// The first audio frame header in p[0, n) that the next one follows (a
// packet may begin inside a frame), else the first header, or -1.
long FirstFrameHeader(const unsigned char* p, size_t n) {
    const long nPair = FindAudioFramePairIn(p, n);
    if (nPair >= 0) return nPair;
    for (size_t i = 0; i + 4 <= n; ++i)
        if (p[i] == 0xFF && (p[i + 1] & 0x06) != 0 && IsValidAudioHeader(p + i)) return static_cast<long>(i);
    return -1;
}

}  // namespace

FileStreams FindPacketStreams(CFile& file, int64_t nStart) {
    FileStreams result;
    // A window slid over the walk's reach: it always holds the longest
    // packet from the walk's place, so a packet is read whole in it.
    constexpr size_t kWindow = 256u << 10;
    constexpr size_t kNeed = 6 + 65535;
    // Left unset: only the bytes read into it, ab[0, n), are ever looked at.
    const auto pWindow = std::make_unique_for_overwrite<unsigned char[]>(kWindow);
    unsigned char* const ab = pWindow.get();
    size_t n = 0;        // bytes in the window
    uint64_t nBase = 0;  // walk offset of ab[0]
    uint64_t nRead = 0;  // bytes of the reach read or passed over
    bool bEnd = false;   // the file or the reach ends behind the window
    file.Seek(nStart, CFile::begin);
    // Keeps ab[i..n) and reads behind it; a packet longer than the window's
    // data is passed over in the file.
    auto fill = [&](size_t& i) {
        if (i > n) {
            const uint64_t nSkip = i - n;
            nBase += i, n = 0, i = 0;
            if (nRead + nSkip >= kStreamWalkBytes) bEnd = true;
            else file.Seek(static_cast<int64_t>(nSkip), CFile::current), nRead += nSkip;
        }
        if (bEnd || n - i >= kNeed) return;
        std::memmove(ab, ab + i, n - i);
        nBase += i, n -= i, i = 0;
        while (n < kWindow && !bEnd) {
            const auto nWant = static_cast<uint32_t>(std::min<uint64_t>(kWindow - n, kStreamWalkBytes - nRead));
            const uint32_t nGot = file.Read(ab + n, nWant);
            n += nGot, nRead += nGot;
            if (nGot < nWant || nRead >= kStreamWalkBytes) bEnd = true;
        }
    };
    size_t i = 0;
    for (;;) {
        fill(i);
        if (i + 4 > n) break;
        const unsigned char* p = &ab[i];
        if (!IsPrefix(p) || p[3] < 0xB9) {  // sector framing, zeros, damage: on at the next pack
            const size_t nPack = FindPack(ab, i + 1, n);
            if (nPack < n) i = nPack;
            else if (bEnd) break;
            else i = n - 3;  // the pack start code may begin in the last three bytes
            continue;
        }
        const uint8_t nCode = p[3];
        if (nCode == 0xB9) {
            i += 4;
            continue;
        }
        if (nCode == kPackStartCode) {
            const int nForm = i + 4 < n ? PackHeaderForm(p[4]) : 0;
            if (nForm == 2 && i + 14 <= n) i += Mpeg2PackHeaderLength(p[13]);
            else if (nForm == 1) i += 12;
            else i += 4;
            continue;
        }
        if (i + 6 > n) break;
        const size_t nLength = (size_t{p[4]} << 8) | p[5];
        const size_t nPacket = i;
        i += 6 + nLength;
        if (nCode == 0xBB) continue;  // the system header
        const size_t nEnd = std::min(n, nPacket + 6 + nLength);
        size_t nData = nPacket + 6;
        if (!HasNoPesHeader(nCode)) {
            const int nHeader = PacketHeaderLength(p + 6, nEnd - nData);
            if (nHeader < 0) continue;  // a header we cannot read: no data to take
            nData += static_cast<size_t>(nHeader);
        }
        int nSub = -1;
        if (nCode == 0xBD) {
            if (nData >= nEnd) continue;
            nSub = ab[nData];
        }
        auto it = std::find_if(result.streams.begin(), result.streams.end(),
                               [&](const StreamEntry& e) { return e.nStreamId == nCode && e.nSubStreamId == nSub; });
        if (it == result.streams.end()) {
            StreamEntry e;
            e.nStreamId = nCode;
            e.nSubStreamId = nSub;
            e.nOffset = nStart + static_cast<int64_t>(nBase + nPacket);
            Classify(e);
            if (e.nFormat == StreamFormat::MpegVideo) e.nPageOffset = e.nOffset + 4;
            if (e.nFormat == StreamFormat::MpegAudio) {
                const long nFrame = FirstFrameHeader(&ab[nData], nEnd - nData);
                e.nPageOffset = nStart + static_cast<int64_t>(nBase + nData) + (nFrame < 0 ? 0 : nFrame);
            }
            result.streams.push_back(std::move(e));
            it = result.streams.end() - 1;
        }
        // AC-3 and DTS packets: sub-stream id, frame count and the first
        // access unit's pointer before the frames; the LPCM reader takes all
        // that follows the sub-stream id.
        if (nCode == 0xBD) nData += (it->nFormat == StreamFormat::Ac3 || it->nFormat == StreamFormat::Dts) ? 4 : 1;
        AppendPayload(*it, ab + std::min(nData, nEnd), nEnd - std::min(nData, nEnd));
    }
    for (StreamEntry& e : result.streams) DecodeStream(e);
    return result;
}
