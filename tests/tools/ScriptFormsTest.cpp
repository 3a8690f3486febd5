// SPDX-License-Identifier: MIT
// orvane-info in scripts: --fields in every form, the tables, JSON lines and
// one-line JSON, folders walked, names read from lists, the exit status
// table with and without -q, and standard input that cannot be read.
#include "RunProcess.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

const std::string kMp3Header("\xFF\xFB\x90\x44", 4);
const std::string kFixtures = ORVANE_FIXTURES;

std::string Joined(const std::vector<std::string>& v) {
    std::string str;
    for (const std::string& strArg : v) str += (str.empty() ? "" : " ") + strArg;
    return str;
}

class ScriptForms : public ::testing::Test {
protected:
    std::string Write(const std::string& strName, const std::string& strBytes) {
        const std::string strPath = (m_dir / strName).string();
        fs::create_directories(fs::path(strPath).parent_path());
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }
    // orvane-info ARGS... in the folder of the test, so that names are short.
    ProcessResult Run(std::vector<std::string> vArgs) const {
        vArgs.insert(vArgs.begin(), ORVANE_INFO);
        return RunProcess(vArgs, 60, m_dir.string());
    }
    // The same under /bin/sh, strRedirect after it ("< list", "<&-").
    ProcessResult RunShell(const std::string& strRedirect, std::vector<std::string> vArgs) const {
        std::vector<std::string> v{"/bin/sh", "-c", "\"$@\" " + strRedirect, "sh", ORVANE_INFO};
        v.insert(v.end(), vArgs.begin(), vArgs.end());
        return RunProcess(v, 60, m_dir.string());
    }
    void SetUp() override {
        fs::copy_file(kFixtures + "/sys-mplex.mpg", m_dir / "sys.mpg");
        fs::copy_file(kFixtures + "/ps-dvd.mpg", m_dir / "dvd.mpg");
        Write("notes.txt", "notes");
        Write("a,\"b\".mp3", kMp3Header);
        Write("tab\there.mp3", kMp3Header);
    }
    TempFolder m_folder;
    const fs::path m_dir{m_folder.Path()};
};

TEST_F(ScriptForms, FieldsInEveryForm) {
    struct Case {
        std::vector<std::string> vArgs;
        std::string strOut;
    };
    const std::string strStreams = "navigation|MPEG video|MPEG audio|AC-3 audio";
    const Case cases[] = {
        // The tables' default fields; a not-MPEG file has a row too.
        {{"--csv", "sys.mpg", "notes.txt"},
         "file,kind,container,system.rateBound,video.width,video.height,video.frameRate,video.bitRate,"
         "audio.mpegVersion,audio.layer,audio.bitrate,audio.sampleRate,audio.mode,error\n"
         "sys.mpg,system,,1411200,352,288,25,1152000,1,2,224000,44100,stereo,\n"
         "notes.txt,notMpeg,,,,,,,,,,,,\n"},
        // RFC 4180 quoting; a list member's values joined; null as empty.
        {{"--csv", "--fields", "file,system.streams.kind,video.userData,audio.valid", "a,\"b\".mp3", "dvd.mpg"},
         "file,system.streams.kind,video.userData,audio.valid\n"
         "\"a,\"\"b\"\".mp3\",,,true\n"
         "dvd.mpg," +
             strStreams + ",,true\n"},
        {{"--tsv", "--fields=file,kind", "tab\there.mp3"}, "file\tkind\ntab\\there.mp3\taudio\n"},
        // JSON keeps the nesting; a list keeps its elements, each cut down.
        {{"--compact", "--fields", "kind,system.streams.kind,video.width", "dvd.mpg"},
         "{\"orvaneInfo\":4,\"files\":[{\"kind\":\"system\",\"system\":{\"streams\":[{\"kind\":\"navigation\"},"
         "{\"kind\":\"MPEG video\"},{\"kind\":\"MPEG audio\"},{\"kind\":\"AC-3 audio\"}]},\"video\":{\"width\":"
         "720}}]}\n"},
        {{"--json-lines", "--fields", "file,audio.bitrate,video.width", "a,\"b\".mp3", "notes.txt"},
         "{\"orvaneInfo\":4,\"file\":\"a,\\\"b\\\".mp3\",\"audio\":{\"bitrate\":128000},\"video\":null}\n"
         "{\"orvaneInfo\":4,\"file\":\"notes.txt\",\"audio\":null,\"video\":null}\n"},
        {{"--json", "--fields", "audio.mode", "sys.mpg"},
         "{\n  \"orvaneInfo\": 4,\n  \"files\": [\n    {\n      \"audio\": {\n        \"mode\": \"stereo\"\n"
         "      }\n    }\n  ]\n}\n"},
        // The text forms report MPEG files only, as without --fields.
        {{"--fields", "kind,system.streams.streamId", "dvd.mpg", "notes.txt"},
         "dvd.mpg:\n    kind: system\n    system.streams.streamId: 0xBF|0xE0|0xC0|0xBD\n"},
        {{"--brief", "--fields", "video.width,video.height", "sys.mpg", "dvd.mpg"},
         "sys.mpg: video.width=352; video.height=288\ndvd.mpg: video.width=720; video.height=576\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.vArgs));
        const ProcessResult p = Run(c.vArgs);
        EXPECT_EQ(p.strOut, c.strOut);
    }
}

TEST_F(ScriptForms, JsonLinesFromSeveralRunsReadAsOneInput) {
    // As xargs would split a long list: the outputs of the runs, one after
    // the other, are one valid input, a whole object per line.
    const std::string strBoth =
        Run({"--json-lines", "sys.mpg", "notes.txt"}).strOut + Run({"--json-lines", "dvd.mpg"}).strOut;
    std::istringstream in(strBoth);
    std::vector<std::string> vFiles;
    for (std::string strLine; std::getline(in, strLine);) vFiles.push_back(Json::parse(strLine)["file"]);
    EXPECT_EQ(vFiles, (std::vector<std::string>{"sys.mpg", "notes.txt", "dvd.mpg"}));
    // One-line JSON is the document --json gives.
    const ProcessResult compact = Run({"--compact", "sys.mpg", "notes.txt"});
    EXPECT_EQ(std::count(compact.strOut.begin(), compact.strOut.end(), '\n'), 1);
    EXPECT_EQ(Json::parse(compact.strOut), Json::parse(Run({"--json", "sys.mpg", "notes.txt"}).strOut));
}

TEST_F(ScriptForms, RecursionWalksFoldersInOrder) {
    Write("tree/b/z.mp3", kMp3Header);
    Write("tree/b/a.mp2", kMp3Header);
    Write("tree/a.mp3", kMp3Header);
    Write("tree/B.mp3", kMp3Header);  // byte order: upper case first
    fs::create_directories(m_dir / "tree/empty");
    fs::create_directory_symlink("..", m_dir / "tree/b/up");  // a loop
    fs::create_symlink("b/z.mp3", m_dir / "tree/c.mp3");      // a link to a file is that file
    fs::create_symlink("nowhere", m_dir / "tree/dangling");
    ASSERT_EQ(mkfifo((m_dir / "tree/fifo").c_str(), 0644), 0);  // no regular file: passed over
    struct Case {
        std::vector<std::string> vArgs;
        std::string strOut, strErr;
        int nStatus;
    };
    const std::string strRows = "tree/B.mp3\ntree/a.mp3\ntree/b/a.mp2\ntree/b/z.mp3\ntree/c.mp3\n";
    const Case cases[] = {
        {{"-r", "tree"}, strRows, "orvane-info: tree/dangling: No such file or directory\n", 3},
        {{"--recursive", "tree/", "sys.mpg"},
         "tree/B.mp3\ntree/a.mp3\ntree/b/a.mp2\ntree/b/z.mp3\ntree/c.mp3\nsys.mpg\n",
         "orvane-info: tree/dangling: No such file or directory\n",
         3},
        // Through the link up, tree once, and b in it not again.
        {{"-r", "tree/b"},
         "tree/b/a.mp2\ntree/b/up/B.mp3\ntree/b/up/a.mp3\ntree/b/up/c.mp3\ntree/b/z.mp3\n",
         "orvane-info: tree/b/up/dangling: No such file or directory\n",
         3},
        {{"-r", "tree/empty"}, "", "", 0},
        {{"tree"}, "tree\n", "orvane-info: tree: Is a directory\n", 3},  // without -r a folder is no file
        {{"-rq", "tree"}, strRows, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.vArgs));
        std::vector<std::string> vArgs{"--csv", "--fields", "file"};
        vArgs.insert(vArgs.end(), c.vArgs.begin(), c.vArgs.end());
        const ProcessResult p = Run(vArgs);
        EXPECT_EQ(p.strOut, "file\n" + c.strOut);
        EXPECT_EQ(p.strErr, c.strErr);
        EXPECT_EQ(p.nStatus, c.nStatus);
    }
}

TEST_F(ScriptForms, NamesFromLists) {
    Write("list.txt", "sys.mpg\n\nnotes.txt\na,\"b\".mp3\n");
    Write("list0", std::string("dvd.mpg\0tab\there.mp3\0", 22));
    Write("line\nbreak.mp3", kMp3Header);
    Write("list-break", std::string("line\nbreak.mp3\0", 15));
    Write("sub/x.mp3", kMp3Header);
    Write("list-dir", "sub\n");
    struct Case {
        std::vector<std::string> vArgs;
        std::string strRedirect, strOut, strErr;
        int nStatus;
    };
    const std::string strNotes =
        "orvane-info: notes.txt: FATAL ERROR! The first bytes does not indicate a MPEG file!!  Found: \"note\", "
        "$(6E 6F 74 65)\n";
    const Case cases[] = {
        // Named files first, then the list; empty lines passed over.
        {{"--files-from", "list.txt", "dvd.mpg"},
         "",
         "dvd.mpg\nsys.mpg\nnotes.txt\n\"a,\"\"b\"\".mp3\"\n",
         strNotes,
         1},
        {{"--files-from", "-"}, "< list.txt", "sys.mpg\nnotes.txt\n\"a,\"\"b\"\".mp3\"\n", strNotes, 1},
        {{"-0", "--files-from=-"}, "< list0", "dvd.mpg\ntab\there.mp3\n", "", 0},
        {{"--null", "--files-from", "list-break"}, "", "\"line\nbreak.mp3\"\n", "", 0},
        {{"--files-from", "list-dir"}, "", "sub\n", "orvane-info: sub: Is a directory\n", 3},
        {{"-r", "--files-from", "list-dir"}, "", "sub/x.mp3\n", "", 0},
        {{"--files-from", "missing"}, "", "", "orvane-info: missing: No such file or directory\n", 3},
        {{"--files-from", "sub"}, "", "", "orvane-info: sub: Is a directory\n", 3},
        {{"--files-from", "-"}, "<&-", "", "orvane-info: -: Bad file descriptor\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.vArgs) + " " + c.strRedirect);
        std::vector<std::string> vArgs{"--csv", "--fields", "file"};
        vArgs.insert(vArgs.end(), c.vArgs.begin(), c.vArgs.end());
        const ProcessResult p = RunShell(c.strRedirect, vArgs);
        EXPECT_EQ(p.strOut, "file\n" + c.strOut);
        EXPECT_EQ(p.strErr, c.strErr);
        EXPECT_EQ(p.nStatus, c.nStatus);
    }
}

TEST_F(ScriptForms, ExitStatusTable) {
    struct Case {
        std::vector<std::string> vFiles;
        int nStatus;
    };
    const Case cases[] = {
        {{"sys.mpg", "dvd.mpg"}, 0},   {{"sys.mpg", "notes.txt"}, 1},
        {{"missing", "sys.mpg"}, 3},   {{"notes.txt", "missing"}, 3},  // 3 wins over 1
        {{"missing", "notes.txt"}, 3}, {{"-r", "."}, 1},               // a folder walked: its not-MPEG files count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.vFiles));
        for (const char* pszForm : {"--brief", "--json", "--csv"}) {
            std::vector<std::string> vArgs{pszForm};
            vArgs.insert(vArgs.end(), c.vFiles.begin(), c.vFiles.end());
            const ProcessResult p = Run(vArgs);
            EXPECT_EQ(p.nStatus, c.nStatus) << pszForm;
            EXPECT_EQ(p.strErr.empty(), c.nStatus == 0) << pszForm;
            // -q: the same status, no error line, and only MPEG files reported.
            vArgs.insert(vArgs.begin(), "-q");
            const ProcessResult q = Run(vArgs);
            EXPECT_EQ(q.nStatus, c.nStatus) << pszForm;
            EXPECT_EQ(q.strErr, "") << pszForm;
            if (std::string(pszForm) == "--json") {
                const Json jDoc = Json::parse(q.strOut);
                for (const auto& jFile : jDoc["files"])
                    EXPECT_TRUE(jFile["error"].is_null() && jFile["kind"] != "notMpeg") << jFile.dump();
            }
            if (std::string(pszForm) == "--csv") {
                EXPECT_EQ(q.strOut.find("notMpeg"), std::string::npos);
                EXPECT_EQ(q.strOut.find("missing"), std::string::npos);
            }
        }
    }
}

TEST_F(ScriptForms, StandardInputThatCannotBeRead) {
    struct Case {
        const char* pszRedirect;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"< .", "Is a directory"},
        {"<&-", "Bad file descriptor"},
        {"0> sink", "Bad file descriptor"},  // open for writing only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszRedirect);
        const ProcessResult p = RunShell(c.pszRedirect, {"--json", "-", "sys.mpg"});
        EXPECT_EQ(p.nStatus, 3);
        EXPECT_EQ(p.strErr, std::string("orvane-info: -: cannot read standard input: ") + c.pszWhy + "\n");
        const Json j = Json::parse(p.strOut)["files"];
        EXPECT_EQ(j[0]["error"], std::string("cannot read standard input: ") + c.pszWhy);
        EXPECT_EQ(j[0]["kind"], nullptr);   // not "not MPEG"
        EXPECT_EQ(j[1]["kind"], "system");  // the others are still read
    }
    // An empty input is read and is not MPEG.
    const ProcessResult p = RunShell("< /dev/null", {"-"});
    EXPECT_EQ(p.nStatus, 1);
}

}  // namespace
