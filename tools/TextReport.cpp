#include "TextReport.h"

#include "StreamDetails.h"
#include "Texts.h"

#include <cstdio>

namespace {

void Line(std::string& strOut, const char* pszLabel, const std::string& strValue) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "    %-26s", pszLabel);
    strOut += sz;
    strOut += strValue;
    strOut += '\n';
}

std::string Flags(const Json& j, std::initializer_list<std::pair<const char*, const char*>> flags) {
    std::string str;
    for (const auto& [pszKey, pszText] : flags) {
        if (j.value(pszKey, false)) {
            if (!str.empty()) str += ", ";
            str += pszText;
        }
    }
    return str.empty() ? "(none)" : str;
}

void SystemSection(std::string& s, const Json& j) {
    s += "  System\n";
    Line(s, "Bitrate:", j["rateBoundText"]);
    Line(s, "# stream id's in header:", NumberText(j["streamCount"].get<long>()));
    Line(s, "Audio_bound:", NumberText(j["audioBound"].get<long>()));
    Line(s, "Video_bound:", NumberText(j["videoBound"].get<long>()));
    Line(s, "Flags:", Flags(j, {{"fixedBitrate", "Fixed bitrate"}, {"csps", "CSPS"},
                                 {"audioLock", "Audio lock"}, {"videoLock", "Video lock"}}));
    for (const auto& jMessage : j["messages"])
        Line(s, "Message:", jMessage.get<std::string>());
    ProgramStreamLines(s, j);
}

void VideoSection(std::string& s, const Json& j) {
    s += "  Video 01\n";
    Line(s, "Width:", NumberText(j["width"].get<long>()));
    Line(s, "Height:", NumberText(j["height"].get<long>()));
    Line(s, "Frame rate:", EscapeControls(j["frameRateText"]));
    Line(s, "Video bitrate:", j["bitRateText"]);
    Line(s, "VBV buffer size:", j["vbvSizeText"]);
    Line(s, "Flags:", Flags(j, {{"loadMatrix", "Load matrix"}, {"csps", "CSPS"}}));
    if (j["userData"].is_null())
        Line(s, "User data:", "(none)");
    else
        Line(s, "User data:", "\"" + EscapeControls(j["userData"]) + "\"");
    VideoDetailLines(s, j);
}

void AudioSection(std::string& s, const Json& j) {
    s += "  Audio 01\n";
    if (!j["valid"].get<bool>()) {
        Line(s, "Header:", j["header"]);
        Line(s, "Message:", j["message"]);
        return;
    }
    Line(s, "Coding std:", j["codingStd"]);
    Line(s, "MPEG layer:", j["layer"].is_null() ? std::string("(none)") : j["layer"].get<std::string>());
    Line(s, "Audio bitrate:", j["bitrateText"]);
    Line(s, "Sample freq.:", j["sampleFreq"]);
    std::string strMode = j["mode"];
    if (!j["bands"].is_null()) strMode += ": " + BandsText(j["bands"].get<unsigned>());
    Line(s, "Mode:", AudioModeText(j, strMode));
    Line(s, "Flags:", Flags(j, {{"copyright", "Copyright"}, {"original", "Original"},
                                 {"padding", "Padding"}, {"protectionBit", "Protection bit"}}));
}

} // namespace

std::string EscapeControls(const std::string& str) {
    std::string strOut;
    char sz[8];
    for (size_t i = 0; i < str.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(str[i]);
        // C1 controls in UTF-8 (U+0080 to U+009F) steer terminals as well.
        if (c == 0xC2 && i + 1 < str.size() && (static_cast<unsigned char>(str[i + 1]) & 0xE0) == 0x80) {
            std::snprintf(sz, sizeof sz, "\\x%02X", static_cast<unsigned char>(str[++i]));
            strOut += sz;
            continue;
        }
        switch (c) {
        case '\n': strOut += "\\n"; break;
        case '\r': strOut += "\\r"; break;
        case '\t': strOut += "\\t"; break;
        case '\\': strOut += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                std::snprintf(sz, sizeof sz, "\\x%02X", c);
                strOut += sz;
            } else {
                strOut += static_cast<char>(c);
            }
        }
    }
    return strOut;
}

std::string FormatTextReport(const Json& jFile) {
    static const char* const kKinds[][2] = {
        {"audio", "MPEG audio"}, {"video", "MPEG video"}, {"system", "MPEG system stream"}};
    std::string s = EscapeControls(jFile["file"]) + ": ";
    const std::string strKind = jFile.value("kind", "");
    for (const auto& kind : kKinds)
        if (strKind == kind[0]) s += kind[1];
    if (jFile.value("riff", false)) s += " in a RIFF file";
    if (jFile.value("id3v2Tag", false)) s += " behind an ID3v2 tag";
    s += '\n';
    if (jFile.contains("system")) SystemSection(s, jFile["system"]);
    if (jFile.contains("video")) VideoSection(s, jFile["video"]);
    if (jFile.contains("audio")) AudioSection(s, jFile["audio"]);
    return s;
}
