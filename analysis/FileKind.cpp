#include "FileKind.h"

#include "AudioHeader.h"
#include "CFile.h"
#include "StartCodes.h"
#include "StreamLayout.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr unsigned kRiffBlockSize = 512;
constexpr unsigned char kRiffMagic[4] = {'R', 'I', 'F', 'F'};
}

FileKind DetectFileKind(CFile& file, StreamLayout& layout, unsigned char abFirst[4]) {
    std::memset(abFirst, 0, 4);
    if (file.Read(abFirst, 4) < 4)
        return FileKindNotMpeg;
    const unsigned char* b = abFirst;

    if (StartsAudioFrame(b)) {
        layout.m_nAudioOffset = 0;
        return FileKindAudio;
    }
    if (IsStartCode(b, kSequenceHeaderCode)) {
        layout.m_nVideoOffset = 0;
        return FileKindVideo;
    }
    if (IsStartCode(b, kPackStartCode))
        return FileKindSystem;
    if (std::memcmp(b, kRiffMagic, 4) == 0) {
        unsigned char r[kRiffBlockSize];
        uint32_t m = file.Read(r, kRiffBlockSize);
        for (uint32_t i = 0; i + 3 <= m; ++i) {
            const unsigned char abProbe[4] = {r[i], r[i + 1], r[i + 2], 0};
            if (IsValidAudioHeader(abProbe)) {
                layout.m_nAudioOffset = static_cast<int32_t>(4 + i);
                return FileKindAudio;
            }
        }
    }
    return FileKindNotMpeg;
}

std::string FormatNotMpegReport(const unsigned char abFirst[4]) {
    char szText[5];
    std::memcpy(szText, abFirst, 4);
    szText[4] = '\0';
    char szReport[128];
    std::snprintf(szReport, sizeof szReport, "%s\n%s\n\nFound: \"%s\", $(%.2X %.2X %.2X %.2X)",
                  "FATAL ERROR!", "The first bytes does not indicate a MPEG file!!", szText,
                  abFirst[0], abFirst[1], abFirst[2], abFirst[3]);
    return szReport;
}
