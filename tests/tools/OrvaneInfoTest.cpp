// SPDX-License-Identifier: MIT
// orvane-info as a process: usage, errors, exit status and the text form.
#include "RunProcess.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class OrvaneInfo : public ::testing::Test {
protected:
    std::string Write(const std::string& strName, const std::string& strBytes) {
        const std::string strPath = (m_dir / strName).string();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }
    TempFolder m_folder;
    const fs::path m_dir{m_folder.Path()};
};

const std::string kMp3Header("\xFF\xFB\x90\x44", 4);
const std::string kVideo = std::string("\x00\x00\x01\xB3\x16\x01\x20\xC3\x02\xD0\x20\xA4", 12);

TEST_F(OrvaneInfo, UsageHelpAndVersion) {
    struct Case {
        std::vector<std::string> vArgs;
        int nStatus;
        const char* pszOut;
        const char* pszErr;
    };
    const Case cases[] = {
        {{}, 2, "", "orvane-info: no file named\nTry 'orvane-info --help'.\n"},
        {{"--json"}, 2, "", "orvane-info: no file named\nTry 'orvane-info --help'.\n"},
        {{"--frobnicate", "x"}, 2, "", "orvane-info: unknown option '--frobnicate'\nTry 'orvane-info --help'.\n"},
        {{"--version"}, 0, "orvane-info 1.0\n", ""},
        {{"-V"}, 0, "orvane-info 1.0\n", ""},
        {{"--json", "--brief", "x"},
         2,
         "",
         "orvane-info: --json and --brief exclude each other\nTry 'orvane-info --help'.\n"},
        {{"--csv", "--json-lines", "x"},
         2,
         "",
         "orvane-info: --csv and --json-lines exclude each other\nTry 'orvane-info --help'.\n"},
        {{"--csv", "--compact", "x"}, 2, "", "orvane-info: --compact is a form of --json\nTry 'orvane-info --help'.\n"},
        {{"--fields", "kind,video.widht", "x"},
         2,
         "",
         "orvane-info: unknown field 'video.widht'\nTry 'orvane-info --help'.\n"},
        {{"--fields=kind,,file", "x"}, 2, "", "orvane-info: empty field in --fields\nTry 'orvane-info --help'.\n"},
        {{"--fields=audio.", "x"}, 2, "", "orvane-info: unknown field 'audio.'\nTry 'orvane-info --help'.\n"},
        {{"x", "--fields"}, 2, "", "orvane-info: --fields needs a value\nTry 'orvane-info --help'.\n"},
        {{"-0", "x"}, 2, "", "orvane-info: -0 is for the names of --files-from\nTry 'orvane-info --help'.\n"},
        {{"--files-from", "-", "-"},
         2,
         "",
         "orvane-info: standard input cannot be both a list of names and a file\nTry 'orvane-info --help'.\n"},
        {{"--quiet=yes", "x"}, 2, "", "orvane-info: option '--quiet' takes no value\nTry 'orvane-info --help'.\n"},
        {{"-rx", "x"}, 2, "", "orvane-info: unknown option '-rx'\nTry 'orvane-info --help'.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> vArgs{ORVANE_INFO};
        vArgs.insert(vArgs.end(), c.vArgs.begin(), c.vArgs.end());
        const ProcessResult p = RunProcess(vArgs);
        EXPECT_EQ(p.nStatus, c.nStatus);
        EXPECT_EQ(p.strOut, c.pszOut);
        EXPECT_EQ(p.strErr, c.pszErr);
    }
    for (const char* pszHelp : {"--help", "-h"}) {
        const ProcessResult help = RunProcess({ORVANE_INFO, pszHelp, "--frobnicate"});
        EXPECT_EQ(help.nStatus, 0);
        EXPECT_EQ(
            help.strOut.rfind("Usage: orvane-info [FORM] [--details] [--count] [--check TARGET] [--fields LIST] [-r] [-q]\n", 0),
            0u);
        EXPECT_NE(help.strOut.find("\n  3  some file or folder could not be read"), std::string::npos);
    }
    // Help or version that cannot be written is a failure like any output.
    for (const char* pszArg : {"--help", "-V"}) {
        const ProcessResult p = RunProcess({"/bin/sh", "-c", "\"$0\" \"$1\" > /dev/full", ORVANE_INFO, pszArg});
        EXPECT_EQ(p.nStatus, 3) << pszArg;
        EXPECT_EQ(p.strErr, "orvane-info: write error: No space left on device\n") << pszArg;
    }
}

TEST_F(OrvaneInfo, FilesThatCannotBeReportedDoNotStopTheOthers) {
    const std::string strMp3 = Write("a.mp3", kMp3Header);
    const std::string strText = Write("notes.txt", std::string("\x00\x00\x01\xB5", 4));
    const std::string strFifo = (m_dir / "fifo").string();
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0644), 0);
    const std::string strMissing = (m_dir / "missing.mpg").string();
    const ProcessResult p =
        RunProcess({ORVANE_INFO, strMissing, strMp3, m_dir.string(), strFifo, "/dev/zero", strText});
    EXPECT_EQ(p.nStatus, 3);
    EXPECT_EQ(p.strErr, "orvane-info: " + strMissing +
                            ": No such file or directory\n"
                            "orvane-info: " +
                            m_dir.string() +
                            ": Is a directory\n"
                            "orvane-info: " +
                            strFifo +
                            ": not a regular file\n"
                            "orvane-info: /dev/zero: not a regular file\n"
                            "orvane-info: " +
                            strText +
                            ": FATAL ERROR! The first bytes does not indicate a MPEG "
                            "file!!  Found: \"\", $(00 00 01 B5)\n");
    EXPECT_EQ(p.strOut.rfind(strMp3 + ": MPEG audio\n", 0), 0u);

    const ProcessResult j = RunProcess({ORVANE_INFO, "--json", strMissing, strMp3, strText});
    EXPECT_EQ(j.nStatus, 3);
    const Json jAll = Json::parse(j.strOut)["files"];
    ASSERT_EQ(jAll.size(), 3u);
    EXPECT_EQ(jAll[0]["error"], "No such file or directory");
    EXPECT_EQ(jAll[0]["kind"], nullptr);
    EXPECT_EQ(jAll[1]["audio"]["bitrate"], 128000);
    EXPECT_EQ(jAll[1]["error"], nullptr);
    EXPECT_EQ(jAll[2]["kind"], "notMpeg");
    EXPECT_EQ(jAll[2]["firstBytes"], "00 00 01 B5");
    // Every file has every key, null where it does not apply.
    for (const Json& jFile : jAll) EXPECT_EQ(jFile.size(), jAll[1].size()) << jFile.dump();
}

TEST_F(OrvaneInfo, InvalidAndShortAudioHeaders) {
    // RIFF whose first frame header is found, then the file ends inside it.
    const std::string strCut = Write("cut.wav", std::string("RIFF\xFF\xFB\x90", 7));
    const std::string strBad = Write("bad.mp3", std::string("\xFF\xFB\xF0\x00", 4));
    const ProcessResult p = RunProcess({ORVANE_INFO, strCut, strBad});
    EXPECT_EQ(p.nStatus, 0);
    EXPECT_EQ(p.strOut, strCut +
                            ": MPEG audio in a RIFF file\n"
                            "  Audio 01\n"
                            "    Header:                   FF FB 90 00\n"
                            "    Message:                  This is not a valid MPEG audio header!\n"
                            "  Streams\n"
                            "    - audio:                  MPEG audio (no valid audio frame header found)\n"
                            "\n" +
                            strBad +
                            ": MPEG audio\n"
                            "  Audio 01\n"
                            "    Header:                   FF FB F0 00\n"
                            "    Message:                  This is not a valid MPEG audio header!\n"
                            "  Streams\n"
                            "    - audio:                  MPEG audio (no valid audio frame header found)\n");
}

TEST_F(OrvaneInfo, UserDataIsEscapedInTextAndExactInJson) {
    const std::string strUser("line\n\x1B[31mred\t\xE9\x9B\\", 17);
    const std::string strPath =
        Write("ud.m1v", kVideo + std::string("\x00\x00\x01\xB2", 4) + strUser + std::string("\x00\x00\x01\xB8", 4));
    const ProcessResult p = RunProcess({ORVANE_INFO, strPath});
    EXPECT_NE(p.strOut.find("    User data:                \"line\\n\\x1B[31mred\\t\xC3\xA9\\u009B\\\\\"\n"),
              std::string::npos)
        << p.strOut;
    const ProcessResult j = RunProcess({ORVANE_INFO, "--json", strPath});
    EXPECT_EQ(Json::parse(j.strOut)["files"][0]["video"]["userData"], "line\n\x1B[31mred\t\xC3\xA9\xC2\x9B\\");
}

TEST_F(OrvaneInfo, NamesAreTakenAsTheyStand) {
    for (const char* pszName : {"-x.mpg", "a b;$(touch pwned).mp3", "caf\xC3\xA9 \"q\".mp3"}) {
        const std::string strPath = Write(pszName, kMp3Header);
        const ProcessResult p = RunProcess({ORVANE_INFO, "--", strPath});
        EXPECT_EQ(p.nStatus, 0) << pszName;
        EXPECT_EQ(p.strOut.rfind(strPath + ": MPEG audio\n", 0), 0u) << pszName;
    }
    const ProcessResult p = RunProcess({ORVANE_INFO, "-x.mpg"});
    EXPECT_EQ(p.nStatus, 2);  // an option, unless after --
    EXPECT_FALSE(fs::exists(m_dir / "pwned"));
}

TEST_F(OrvaneInfo, SystemStreamWithVideoOnly) {
    const std::string strSys = std::string("\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80\x1B\x91"
                                           "\x00\x00\x01\xBB\x00\x0C\x80\x1B\x91\x07\xE1\xFF",
                                           24) +
                               std::string("\x00\x00\x01\xE0\x00\x30\xFF\x0F", 8) + kVideo;
    const std::string strPath = Write("v.mpg", strSys);
    const ProcessResult p = RunProcess({ORVANE_INFO, "--json", strPath});
    EXPECT_EQ(p.nStatus, 0);
    const Json j = Json::parse(p.strOut)["files"][0];
    EXPECT_EQ(j["system"]["rateBoundText"], "1.411 Mbit/s");
    EXPECT_EQ(j["system"]["fixedBitrate"], true);
    EXPECT_EQ(j["video"]["offset"], 28);
    EXPECT_EQ(j["video"]["bitRateText"], "1.152 Mbit/s");
    EXPECT_TRUE(j["audio"].is_null());
}

TEST_F(OrvaneInfo, VideoFiguresAgreeWithTheText) {
    // 1920 x 1080 at code 3 (25 fps), bit-rate field 0x1B8D8, then a sequence
    // extension with frame_rate_extension n and d and the bit rate's high bits.
    const std::string strHeader("\x00\x00\x01\xB3\x78\x04\x38\x33\x6E\x36\x2C\x50", 12);
    struct Case {
        const char* pszName;
        std::string strExtension;
        const char* pszText;
        Json frameRate;
        const char* pszFraction;
        uint64_t nBitRate;
    };
    const Case cases[] = {
        {"x 2", std::string("\x00\x00\x01\xB5\x14\x8A\x00\x01\x00\x20", 10), "50 fps", 50, "50/1", 45142400},
        {"x 1/2", std::string("\x00\x00\x01\xB5\x14\x8A\x00\x01\x00\x01", 10), "12,50 fps", 12.5, "25/2", 45142400},
        // Every bit-rate extension bit: past 2^32 bit/s.
        {"high bit rate", std::string("\x00\x00\x01\xB5\x14\x81\xFF\xFF\xFF\x00", 10), "25 fps", 25, "25/1",
         uint64_t{429437014400}},  // the text's "429437.014 Mbit/s"
    };
    for (const Case& c : cases) {
        const std::string strPath = Write("ext.m2v", strHeader + c.strExtension + std::string("\x00\x00\x01\x00", 4));
        const Json j = Json::parse(RunProcess({ORVANE_INFO, "--json", strPath}).strOut)["files"][0]["video"];
        EXPECT_EQ(j["frameRateText"], c.pszText) << c.pszName;
        EXPECT_EQ(j["frameRate"], c.frameRate) << c.pszName;
        EXPECT_EQ(j["frameRateFraction"], c.pszFraction) << c.pszName;
        EXPECT_EQ(j["bitRate"].get<uint64_t>(), c.nBitRate) << c.pszName;
    }
}

TEST_F(OrvaneInfo, ProgramStreamWithoutSystemHeader) {
    // An MPEG-2 pack, then a video packet; no system header anywhere.
    const std::string strPath =
        Write("nosys.mpg", std::string("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14) +
                               std::string("\x00\x00\x01\xE0\x00\x0F\x81\x00\x00", 9) + kVideo);
    const ProcessResult p = RunProcess({ORVANE_INFO, "--json", strPath});
    const Json j = Json::parse(p.strOut)["files"][0]["system"];
    EXPECT_EQ(j["systemHeader"], false);
    for (const char* pszKey :
         {"rateBound", "audioBound", "videoBound", "streamCount", "fixedBitrate", "csps", "audioLock", "videoLock"})
        EXPECT_TRUE(j[pszKey].is_null()) << pszKey;
    EXPECT_EQ(j["rateBoundText"], "no header");
    const ProcessResult t = RunProcess({ORVANE_INFO, strPath});
    EXPECT_NE(t.strOut.find("    Bitrate:                  no header\n    Flags:"), std::string::npos) << t.strOut;
}

}  // namespace
