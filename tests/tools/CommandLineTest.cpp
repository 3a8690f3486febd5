// SPDX-License-Identifier: MIT
// orvane-info's command-line conventions: standard input, write errors,
// names that are not printable UTF-8, the brief form, and the JSON document
// written one file at a time.
#include "RunProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const std::string kMp3Header("\xFF\xFB\x90\x44", 4);
const std::string kVideo = std::string("\x00\x00\x01\xB3\x16\x01\x20\xC3\x02\xD0\x20\xA4", 12);

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        char sz[] = "/tmp/orvane-cli-XXXXXX";
        m_dir = mkdtemp(sz);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Write(const std::string& strName, const std::string& strBytes) {
        const std::string strPath = (m_dir / strName).string();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }
    // orvane-info ARGS... run by the shell line strShell, in which "$@"
    // stands for orvane-info and its arguments and $0 for strFile.
    static ProcessResult Shell(const std::string& strShell, const std::string& strFile,
                               std::vector<std::string> vArgs) {
        std::vector<std::string> v{"/bin/sh", "-c", strShell, strFile, ORVANE_INFO};
        v.insert(v.end(), vArgs.begin(), vArgs.end());
        return RunProcess(v, 60);
    }
    fs::path m_dir;
};

TEST_F(CommandLine, DashReadsStandardInput) {
    const std::string strMp3 = Write("a.mp3", kMp3Header);
    // Two "-" share one copy; "-" after "--" is standard input still.
    const ProcessResult p = Shell("\"$@\" < \"$0\"", strMp3, {"-", strMp3, "--", "-"});
    EXPECT_EQ(p.nStatus, 0) << p.strErr;
    const std::string strReport = ": MPEG audio\n  Audio 01\n";
    EXPECT_EQ(p.strOut.rfind("-" + strReport, 0), 0u) << p.strOut;
    EXPECT_NE(p.strOut.find("\n" + strMp3 + strReport), std::string::npos) << p.strOut;
    EXPECT_NE(p.strOut.find("\n-" + strReport), std::string::npos) << p.strOut;

    const ProcessResult j = Shell("cat \"$0\" | \"$@\"", strMp3, {"--json", "-"});
    const Json jFile = Json::parse(j.strOut)["files"][0];
    EXPECT_EQ(jFile["file"], "-");
    EXPECT_EQ(jFile["path"], nullptr);  // standard input has no path
    EXPECT_EQ(jFile["audio"]["bitrate"], 128000);
}

TEST_F(CommandLine, StandardInputEndsAfter256MiB) {
    // User data whose start code lies just past 256 MiB: cut off, as if the
    // input ended there, which the report and standard error say, and the
    // status. The same stream a little shorter keeps them.
    const std::string strScript = "{ cat \"$0\"; head -c $(( (256 << 20) - 12 - $1 )) /dev/zero; printf "
                                  "'\\000\\000\\001\\262ABC\\000\\000\\001\\270'; }"
                                  " | \"$2\" --json -";
    const std::string strHead = Write("head.m1v", kVideo);
    // 12 bytes shorter, the input ends exactly at the limit: nothing is cut.
    for (const auto& [pszShort, bUserData] : {std::pair{"0", false}, std::pair{"12", true}}) {
        const ProcessResult p = RunProcess({"/bin/sh", "-c", strScript, strHead, pszShort, ORVANE_INFO}, 60);
        EXPECT_EQ(p.nStatus, bUserData ? 0 : 3) << p.strErr;
        const Json jFile = Json::parse(p.strOut)["files"][0];
        EXPECT_EQ(jFile["video"]["userData"], bUserData ? Json("ABC") : Json(nullptr)) << pszShort;
        EXPECT_EQ(jFile["inputCut"], !bUserData);
        EXPECT_EQ(p.strErr, bUserData ? ""
                                      : "orvane-info: -: standard input is longer than 256 MiB: only the first "
                                        "256 MiB were read\n");
    }
}

TEST_F(CommandLine, WriteErrorsAreReported) {
    const std::string strMp3 = Write("a.mp3", kMp3Header);
    for (const char* pszForm : {"--brief", "--json", "--"}) {
        const ProcessResult p = Shell("\"$@\" > /dev/full", "", {pszForm, strMp3});
        EXPECT_EQ(p.nStatus, 3) << pszForm;
        EXPECT_EQ(p.strErr, "orvane-info: write error: No space left on device\n") << pszForm;
    }
    // A closed standard output is no place to write either; -q keeps quiet.
    const ProcessResult p = Shell("\"$@\" >&-", "", {strMp3});
    EXPECT_EQ(p.nStatus, 3);
    EXPECT_EQ(p.strErr, "orvane-info: write error: Bad file descriptor\n");
    const ProcessResult q = Shell("\"$@\" > /dev/full", "", {"-q", "--csv", strMp3});
    EXPECT_EQ(q.nStatus, 3);
    EXPECT_EQ(q.strErr, "");
}

TEST_F(CommandLine, NamesThatAreNotPrintableUtf8) {
    struct Case {
        std::string strName, strShown;
        bool bHex;
    };
    const Case cases[] = {
        {"caf\xC3\xA9.mp3", "caf\xC3\xA9.mp3", false},  // valid UTF-8 stays
        {"csi\x9B"
         "31m.mp3",
         "csi\\x9B31m.mp3", true},                                              // a raw C1 byte
        {"c1\xC2\x9B.mp3", "c1\\u009B.mp3", false},                             // C1 in UTF-8: a character
        {"nel\x85.mp3", "nel\\x85.mp3", true},                                  // the raw byte of U+0085
        {"rlo\xE2\x80\xAEgpm.mp3", "rlo\\u202Egpm.mp3", false},                 // right-to-left override
        {"lri\xE2\x81\xA6x\xE2\x81\xA9.mp3", "lri\\u2066x\\u2069.mp3", false},  // an isolate
        {"zwj\xE2\x80\x8D.mp3", "zwj\xE2\x80\x8D.mp3", false},                  // no control: as it is
        {"esc\x1B[2J\n.mp3", "esc\\x1B[2J\\n.mp3", false},                      // C0
        {"cut\xE2\x82.mp3", "cut\\xE2\\x82.mp3", true},                         // a cut sequence
        {"long\xC0\xAF.mp3", "long\\xC0\\xAF.mp3", true},                       // overlong '/'
        {"sur\xED\xA0\x80.mp3", "sur\\xED\\xA0\\x80.mp3", true},                // a surrogate
        {"back\\slash.mp3", "back\\\\slash.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strShown);
        const std::string strPath = Write(c.strName, kMp3Header);
        const std::string strDir = m_dir.string() + "/";
        const ProcessResult p = RunProcess({ORVANE_INFO, "--", strPath});
        EXPECT_EQ(p.strOut.rfind(strDir + c.strShown + ": MPEG audio\n", 0), 0u) << p.strOut;
        const ProcessResult b = RunProcess({ORVANE_INFO, "--brief", strPath});
        EXPECT_EQ(b.strOut.rfind(strDir + c.strShown + ": MPEG audio; ", 0), 0u) << b.strOut;
        const ProcessResult e = RunProcess({ORVANE_INFO, strPath + ".missing"});
        EXPECT_EQ(e.strErr, "orvane-info: " + strDir + c.strShown + ".missing: No such file or directory\n");

        const ProcessResult j = RunProcess({ORVANE_INFO, "--json", strPath});
        const Json jFile = Json::parse(j.strOut)["files"][0];
        if (c.bHex) {
            std::string strHex;
            char sz[4];
            for (unsigned char ch : strPath) {
                std::snprintf(sz, sizeof sz, strHex.empty() ? "%02X" : " %02X", ch);
                strHex += sz;
            }
            EXPECT_EQ(jFile["fileHex"], strHex);
            EXPECT_EQ(jFile["pathHex"], strHex);  // the path holds the same bytes
            EXPECT_NE(jFile["file"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);  // U+FFFD
        } else {
            EXPECT_EQ(jFile["fileHex"], nullptr);
            EXPECT_EQ(jFile["pathHex"], nullptr);
            EXPECT_EQ(jFile["file"], strPath);
        }
    }
}

TEST_F(CommandLine, BriefFormIsOneLineAFile) {
    const std::string strFixtures = ORVANE_FIXTURES;
    const std::string strBad = Write("bad.mp3", std::string("\xFF\xFB\xF0\x00", 4));
    const std::string strText = Write("notes.txt", "notes");
    const ProcessResult p =
        RunProcess({ORVANE_INFO, "--brief", strFixtures + "/sys-mplex.mpg", strFixtures + "/wav-mp3.wav",
                    strFixtures + "/video-mpeg2enc.m1v", strText, strBad});
    EXPECT_EQ(p.nStatus, 1);
    EXPECT_EQ(p.strOut, strFixtures +
                            "/sys-mplex.mpg: MPEG system stream, 1.411 Mbit/s; video 352 x 288, 25 fps, "
                            "1.152 Mbit/s; audio MPEG-1 layer II, 224 kbit/s, 44.1 kHz, Stereo\n" +
                            strFixtures +
                            "/wav-mp3.wav: MPEG audio in a RIFF file; audio MPEG-1 layer III, 64 kbit/s, "
                            "44.1 kHz, Joint stereo\n" +
                            strFixtures +
                            "/video-mpeg2enc.m1v: MPEG video; video 160 x 120, 29,97 fps, 0.300 Mbit/s\n" + strBad +
                            ": MPEG audio; audio FF FB F0 00, not a valid header\n");
    EXPECT_NE(p.strErr.find(strText + ": FATAL ERROR!"), std::string::npos);
}

TEST_F(CommandLine, JsonWrittenOneFileAtATimeReadsAsOneDocument) {
    // Written file by file, the document is byte for byte what dumping it
    // whole gives: the file objects, the commas and the closing brackets.
    const std::string strFixtures = ORVANE_FIXTURES;
    const std::vector<std::string> vFiles = {strFixtures + "/sys-mplex.mpg", m_dir.string() + "/missing",
                                             strFixtures + "/not-mpeg.txt", Write("odd\xFF.mp3", kMp3Header),
                                             strFixtures + "/video-mpeg1.m1v"};
    std::vector<std::string> vArgs{ORVANE_INFO, "--json"};
    vArgs.insert(vArgs.end(), vFiles.begin(), vFiles.end());
    const ProcessResult p = RunProcess(vArgs);
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(p.strOut);
    EXPECT_EQ(j["orvaneInfo"], 4);
    EXPECT_EQ(j["files"].size(), vFiles.size());
    EXPECT_EQ(p.strOut, j.dump(2) + "\n");
    // One file: the same document form.
    const ProcessResult p1 = RunProcess({ORVANE_INFO, "--json", vFiles[0]});
    EXPECT_EQ(p1.strOut, nlohmann::ordered_json::parse(p1.strOut).dump(2) + "\n");
}

}  // namespace
