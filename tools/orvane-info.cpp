// SPDX-License-Identifier: MIT
// orvane-info: the command-line twin of the desktop program. For each file it
// prints the values of the pages the desktop program would show.
#include "DiscReport.h"
#include "Escape.h"
#include "FieldPaths.h"
#include "FileSources.h"
#include "InfoReport.h"
#include "StdinCopy.h"
#include "TableForm.h"
#include "TextReport.h"
#include "Version.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char kUsage[] = "Usage: orvane-info [FORM] [--details] [--count] [--check TARGET] [--fields LIST] [-r] [-q]\n"
                      "                   [--] FILE...\n"
                      "       orvane-info [OPTION]... --files-from LIST [-0] [FILE]...\n"
                      "Shows the technical properties of MPEG audio, video, system and transport\n"
                      "stream files. A FILE of - is standard input (up to 256 MiB of it).\n"
                      "\n"
                      "Forms (one at most; the default is the text report):\n"
                      "      --json          one JSON document with an object per file\n"
                      "      --compact       the JSON document on one line (implies --json)\n"
                      "      --json-lines    one JSON object per file, each on a line of its own\n"
                      "      --csv, --tsv    a header row, then one row per file\n"
                      "      --brief         one line per file: name, kind and the main values\n"
                      "      --rates SPAN    the rate over time of the first video stream as CSV: a row\n"
                      "                      per span (SPAN gop or second) with its start and length\n"
                      "                      in seconds, the stream (video, or mux: the file's bytes\n"
                      "                      in the same span), bytes and bit/s (implies --count)\n"
                      "Options:\n"
                      "      --details       also what the pages do not show: MPEG version, profile\n"
                      "                      and level, chroma format, scan, aspect ratio, variable\n"
                      "                      bit rate, the Layer III mode extension (text form only:\n"
                      "                      the JSON always holds them)\n"
                      "      --count         read every byte: frame, packet and GOP counts, exact\n"
                      "                      durations, average and peak rates, time stamp breaks\n"
                      "                      (without it only the two ends of a file are read)\n"
                      "      --check TARGET  will the file play from a disc: vcd (Video CD 2.0), svcd\n"
                      "                      (Super Video CD), dvd (DVD-Video) or auto (the target\n"
                      "                      the file fits best), PAL or NTSC by the frame rate and\n"
                      "                      size; each rule (video standard, size, frame rate,\n"
                      "                      aspect, rates, buffer size, the simulated video buffer,\n"
                      "                      GOP length, audio format, sample rate, bit rate and\n"
                      "                      streams, pack size and form, mux rate, system header,\n"
                      "                      navigation packs, stream ids, time stamp breaks) with\n"
                      "                      pass, fail or not measured, the measured figure and the\n"
                      "                      limit, which the man page sources; the text form shows\n"
                      "                      the rules alone, the JSON adds a \"disc\" object (implies\n"
                      "                      --count)\n"
                      "      --fields LIST   only these keys of the JSON report, as comma-separated\n"
                      "                      dotted paths (kind,video.width,audio.sampleRate); a path\n"
                      "                      through a list gives that key of every element\n"
                      "  -r, --recursive     report the regular files in named folders and below\n"
                      "      --files-from LIST\n"
                      "                      also the names in the file LIST, one a line (- for\n"
                      "                      standard input)\n"
                      "  -0, --null          the names in LIST end with a NUL byte, not a line break\n"
                      "  -q, --quiet         no report of a file that is not MPEG or cannot be read,\n"
                      "                      and no error lines: only the exit status tells\n"
                      "  -h, --help          show this help and exit\n"
                      "  -V, --version       show the version and exit\n"
                      "      --              end of the options: every later argument is a file\n"
                      "\n"
                      "The tables' fields are by default file, kind, container, system.rateBound,\n"
                      "video.width, video.height, video.frameRate, video.bitRate, audio.mpegVersion,\n"
                      "audio.layer, audio.bitrate, audio.sampleRate, audio.mode and error. A null\n"
                      "value is an empty cell, and the values of a list are joined with '|'.\n"
                      "\n"
                      "Exit status:\n"
                      "  0  every file was read and is MPEG (with --check: and passes every rule measured)\n"
                      "  1  some file was read but is not MPEG, or with --check fails a rule\n"
                      "  2  bad usage\n"
                      "  3  some file or folder could not be read (also standard input longer than\n"
                      "     256 MiB), or the output could not be written; 3 wins over 1\n";

enum Status { kStatusOk = 0, kStatusNotMpeg = 1, kStatusCheckFailed = 1, kStatusUsage = 2, kStatusUnreadable = 3 };

int Usage(const std::string& strWhy) {
    std::fprintf(stderr, "orvane-info: %s\nTry 'orvane-info --help'.\n", strWhy.c_str());
    return kStatusUsage;
}

// Standard output that remembers its first failure (a full disk, a closed
// pipe's EPIPE), so that the program can say so instead of ending as if
// all had been written.
class Output {
public:
    void Write(const std::string& str) {
        if (m_nErrno == 0 && std::fwrite(str.data(), 1, str.size(), stdout) != str.size())
            m_nErrno = errno ? errno : EIO;
    }
    bool Failed() const { return m_nErrno != 0; }
    // Flushes; false (after saying why on standard error unless bQuiet)
    // when anything failed.
    bool Finish(bool bQuiet) {
        if (m_nErrno == 0 && std::fflush(stdout) != 0) m_nErrno = errno ? errno : EIO;
        if (m_nErrno == 0) return true;
        if (!bQuiet) std::fprintf(stderr, "orvane-info: write error: %s\n", std::strerror(m_nErrno));
        return false;
    }

private:
    int m_nErrno = 0;
};

// A file's object of the JSON document, indented for its place in the
// "files" array: the document is written one file at a time, and reads
// byte for byte as if it had been dumped whole.
std::string IndentedFileObject(const Json& jFile) {
    const std::string strDump = jFile.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string str = "    ";
    str.reserve(strDump.size() + strDump.size() / 8);
    for (char c : strDump) {
        str += c;
        if (c == '\n') str += "    ";  // JSON strings hold no raw line breaks
    }
    return str;
}

std::string CompactJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

enum class Form { Text, Brief, Json, JsonLines, Csv, Tsv, Rates };
constexpr int kJsonVersion = 4;

// The whole-file pass's progress on a terminal: from half a second on, a
// line with the file, the percentage and the rate, rewritten in place and
// cleared at the end; nothing when standard error is not a terminal.
class ProgressLine {
public:
    explicit ProgressLine(std::string strName) : m_strName(std::move(strName)), m_start(Clock::now()) {}
    ~ProgressLine() {
        if (m_bShown) std::fputs("\r\033[K", stderr);
    }
    void Update(uint64_t nDone, uint64_t nTotal) {
        const auto now = Clock::now();
        const double dSeconds = std::chrono::duration<double>(now - m_start).count();
        if (dSeconds < 0.5 || now - m_last < std::chrono::milliseconds(100)) return;
        m_last = now;
        m_bShown = true;
        const uint64_t nPercent = nTotal ? nDone * 100 / nTotal : 100;
        const uint64_t nMiBps = static_cast<uint64_t>(static_cast<double>(nDone) / dSeconds / 1048576.0);
        std::fprintf(stderr, "\r\033[Korvane-info: %s: %llu%% %llu MiB/s", m_strName.c_str(),
                     static_cast<unsigned long long>(nPercent), static_cast<unsigned long long>(nMiBps));
        std::fflush(stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string m_strName;
    Clock::time_point m_start, m_last{};
    bool m_bShown = false;
};

struct Options {
    Form form = Form::Text;
    bool bFormGiven = false;
    std::string strFormOption;  // the option that chose the form
    bool bCompact = false;
    bool bDetails = false;
    bool bCount = false;  // the whole-file pass
    bool bCheck = false;  // the disc checks
    DiscTarget checkTarget = DiscTarget::Auto;
    RateSpan rateSpan = RateSpan::Gop;
    bool bRecursive = false;
    bool bQuiet = false;
    bool bNull = false;
    bool bFields = false;
    std::vector<FieldPath> vFields;
    std::vector<std::string> vFiles;
    std::vector<std::string> vLists;  // --files-from
};

// One file at a time through the chosen form, with the status of all.
class Reporter {
public:
    explicit Reporter(const Options& options, Output& out, bool bStdinClosed)
        : m_o(options), m_out(out), m_stdinCopy(bStdinClosed) {}

    void Begin() {
        if (m_o.form == Form::Json)
            m_out.Write(m_o.bCompact ? "{\"orvaneInfo\":" + std::to_string(kJsonVersion) + ",\"files\":["
                                     : "{\n  \"orvaneInfo\": " + std::to_string(kJsonVersion) + ",\n  \"files\": [");
        if (m_o.form == Form::Csv || m_o.form == Form::Tsv) m_out.Write(TableHeader(Table(), TableFields()));
        if (m_o.form == Form::Rates) m_out.Write(RatesCsvHeader());
    }
    void End() {
        if (m_o.form == Form::Json) m_out.Write(m_o.bCompact ? "]}\n" : (m_bFirst ? "]\n}\n" : "\n  ]\n}\n"));
    }

    // False once the output has failed: the rest would be lost too.
    bool File(const std::string& strName) {
        // Each report is written and dropped before the next file is read,
        // so memory stays flat for any number of files.
        FileReport report;
        ReportOptions options;
        options.bCount = m_o.bCount;
        options.bCheck = m_o.bCheck;
        options.checkTarget = m_o.checkTarget;
        options.bRates = m_o.form == Form::Rates;
        std::unique_ptr<ProgressLine> pProgress;
        if (m_o.bCount && isatty(STDERR_FILENO)) {
            pProgress = std::make_unique<ProgressLine>(EscapeForTerminal(strName));
            options.progress = [&](uint64_t nDone, uint64_t nTotal) { pProgress->Update(nDone, nTotal); };
        }
        if (strName != "-") {
            report = ReportFile(strName, nullptr, options);
        } else if (const char* pszCopy = m_stdinCopy.OpenName()) {
            report = ReportFile(strName, pszCopy, options);
            if (m_stdinCopy.Cut()) {
                report.json["inputCut"] = true;
                Raise(kStatusUnreadable);
                Say(strName, "standard input is longer than 256 MiB: only the first 256 MiB were read");
            }
        } else {
            report = UnopenedReport(strName, m_stdinCopy.Error());
        }
        pProgress.reset();
        if (report.bReported && !report.strError.empty()) {
            // The whole-file pass could not read to the end (the file shrank).
            Raise(kStatusUnreadable);
            Say(strName, report.strError);
        }
        if (!report.bReported) {
            const bool bNotMpeg = report.json["kind"] == "notMpeg";
            Raise(bNotMpeg ? kStatusNotMpeg : kStatusUnreadable);
            std::string strWhy = report.strError;
            // The not-MPEG report spans lines; on standard error it is one.
            for (char& c : strWhy)
                if (c == '\n') c = ' ';
            Say(strName, bNotMpeg ? Latin1ToUtf8(strWhy) : strWhy);
            if (m_o.bQuiet) return !m_out.Failed();
        }
        if (report.bCheckFailed) Raise(kStatusCheckFailed);
        Write(report);
        return !m_out.Failed();
    }

    void EntryError(const std::string& strName, const std::string& strWhy) {
        Raise(kStatusUnreadable);
        Say(strName, strWhy);
    }
    void Raise(Status status) { m_nStatus = std::max(m_nStatus, static_cast<int>(status)); }
    int StatusSoFar() const { return m_nStatus; }

private:
    TableKind Table() const { return m_o.form == Form::Csv ? TableKind::Csv : TableKind::Tsv; }
    const std::vector<FieldPath>& TableFields() {
        if (!m_o.bFields && m_vDefaultFields.empty()) m_vDefaultFields = DefaultTableFields();
        return m_o.bFields ? m_o.vFields : m_vDefaultFields;
    }
    void Say(const std::string& strName, const std::string& strWhy) const {
        if (!m_o.bQuiet)
            std::fprintf(stderr, "orvane-info: %s: %s\n", EscapeForTerminal(strName).c_str(),
                         EscapeForTerminal(strWhy).c_str());
    }

    void Write(const FileReport& report) {
        const Json& jFull = report.json;
        switch (m_o.form) {
        case Form::Json: {
            const Json j = m_o.bFields ? SelectFields(jFull, m_o.vFields) : jFull;
            if (m_o.bCompact) m_out.Write((m_bFirst ? "" : ",") + CompactJson(j));
            else m_out.Write((m_bFirst ? "\n" : ",\n") + IndentedFileObject(j));
            break;
        }
        case Form::JsonLines: {
            // Each line stands alone, with the version its reader checks.
            Json j = {{"orvaneInfo", kJsonVersion}};
            j.update(m_o.bFields ? SelectFields(jFull, m_o.vFields) : jFull);
            m_out.Write(CompactJson(j) + "\n");
            break;
        }
        case Form::Csv:
        case Form::Tsv: m_out.Write(TableRow(Table(), jFull, TableFields())); break;
        case Form::Rates:
            if (report.bReported) m_out.Write(RatesCsvRows(jFull["file"].get<std::string>(), report.disc, m_o.rateSpan));
            break;
        case Form::Text:
        case Form::Brief:
            if (report.bReported) WriteText(jFull);
            break;
        }
        m_bFirst = false;
    }

    void WriteText(const Json& jFull) {
        if (m_o.form == Form::Brief) {
            if (!m_o.bFields) {
                m_out.Write(FormatBriefReport(jFull) + "\n");
                return;
            }
            std::string str = EscapeForTerminal(jFull["file"]) + ":";
            for (size_t i = 0; i < m_o.vFields.size(); ++i)
                str += (i ? "; " : " ") + m_o.vFields[i].strText + "=" +
                       EscapeForTerminal(FieldCellText(jFull, m_o.vFields[i]));
            m_out.Write(str + "\n");
            return;
        }
        if (!m_bFirstText) m_out.Write("\n");
        m_bFirstText = false;
        if (!m_o.bFields && m_o.bCheck) {
            m_out.Write(FormatDiscText(jFull));
            return;
        }
        if (!m_o.bFields) {
            m_out.Write(FormatTextReport(jFull, m_o.bDetails));
            return;
        }
        std::string str = EscapeForTerminal(jFull["file"]) + ":\n";
        for (const FieldPath& path : m_o.vFields)
            str += "    " + path.strText + ": " + EscapeForTerminal(FieldCellText(jFull, path)) + "\n";
        m_out.Write(str);
    }

    const Options& m_o;
    Output& m_out;
    StdinCopy m_stdinCopy;  // made at the first "-", shared by every later one
    std::vector<FieldPath> m_vDefaultFields;
    int m_nStatus = kStatusOk;
    bool m_bFirst = true;
    bool m_bFirstText = true;
};

// Writes a text that --help or --version prints; 3 when it could not be.
int PrintAndExit(const std::string& str) {
    if (std::fwrite(str.data(), 1, str.size(), stdout) == str.size() && std::fflush(stdout) == 0) return kStatusOk;
    std::fprintf(stderr, "orvane-info: write error: %s\n", std::strerror(errno ? errno : EIO));
    return kStatusUnreadable;
}

bool SetForm(Options& o, Form form, const std::string& strOption, std::string& strError) {
    if (o.bFormGiven && o.form != form) {
        strError = o.strFormOption + " and " + strOption + " exclude each other";
        return false;
    }
    o.form = form;
    o.bFormGiven = true;
    o.strFormOption = strOption;
    return true;
}

// The options into o; -1 when the program may go on, otherwise its exit
// status (after --help, --version or a usage error).
int ParseOptions(int argc, char** argv, Options& o) {
    bool bOptions = true;
    std::string strError;
    for (int i = 1; i < argc; ++i) {
        std::string str = argv[i];
        if (!bOptions || str == "-" || str.empty() || str[0] != '-') {
            o.vFiles.push_back(str);
            continue;
        }
        // --name=VALUE or --name VALUE for the options that take one.
        std::string strValue;
        bool bValue = false;
        if (str.rfind("--", 0) == 0 && str.find('=') != std::string::npos) {
            strValue = str.substr(str.find('=') + 1);
            str.erase(str.find('='));
            bValue = true;
        }
        const auto takeValue = [&]() {
            if (bValue) return true;
            if (i + 1 >= argc) return false;
            strValue = argv[++i];
            return true;
        };
        if (str == "--fields" || str == "--files-from" || str == "--check" || str == "--rates") {
            if (!takeValue()) return Usage(str + " needs a value");
            if (str == "--check") {
                if (!DiscTargetFromKey(strValue, o.checkTarget))
                    return Usage("--check takes vcd, svcd, dvd or auto, not '" + EscapeForTerminal(strValue) + "'");
                o.bCheck = o.bCount = true;
            } else if (str == "--rates") {
                if (strValue != "gop" && strValue != "second")
                    return Usage("--rates takes gop or second, not '" + EscapeForTerminal(strValue) + "'");
                o.rateSpan = strValue == "gop" ? RateSpan::Gop : RateSpan::Second;
                o.bCount = true;
                if (!SetForm(o, Form::Rates, str, strError)) return Usage(strError);
            } else if (str == "--files-from") {
                o.vLists.push_back(strValue);
            } else {
                o.vFields.clear();
                if (!ParseFieldList(strValue, o.vFields, strError)) return Usage(EscapeForTerminal(strError));
                o.bFields = true;
            }
            continue;
        }
        if (bValue) return Usage("option '" + EscapeForTerminal(str) + "' takes no value");
        if (str == "--") {
            bOptions = false;
        } else if (str == "--json" || str == "--json-lines" || str == "--csv" || str == "--tsv" || str == "--brief") {
            const Form form = str == "--json"         ? Form::Json
                              : str == "--json-lines" ? Form::JsonLines
                              : str == "--csv"        ? Form::Csv
                              : str == "--tsv"        ? Form::Tsv
                                                      : Form::Brief;
            if (!SetForm(o, form, str, strError)) return Usage(strError);
        } else if (str == "--compact") {
            o.bCompact = true;
        } else if (str == "--count") {
            o.bCount = true;
        } else if (str == "--details") {
            o.bDetails = true;
        } else if (str == "--recursive") {
            o.bRecursive = true;
        } else if (str == "--quiet") {
            o.bQuiet = true;
        } else if (str == "--null") {
            o.bNull = true;
        } else if (str == "--help") {
            return PrintAndExit(kUsage);
        } else if (str == "--version") {
            return PrintAndExit(std::string("orvane-info ") + ORVANE_VERSION + "\n");
        } else if (str.size() > 1 && str[1] != '-' && str.find_first_not_of("rq0hV", 1) == std::string::npos) {
            for (char c : str.substr(1)) {
                if (c == 'h') return PrintAndExit(kUsage);
                if (c == 'V') return PrintAndExit(std::string("orvane-info ") + ORVANE_VERSION + "\n");
                (c == 'r' ? o.bRecursive : c == 'q' ? o.bQuiet : o.bNull) = true;
            }
        } else {
            return Usage("unknown option '" + EscapeForTerminal(str) + "'");
        }
    }
    if (o.bCompact) {
        if (o.bFormGiven && o.form != Form::Json && o.form != Form::JsonLines)
            return Usage("--compact is a form of --json");
        if (!o.bFormGiven) o.form = Form::Json;
    }
    if (o.bNull && o.vLists.empty()) return Usage("-0 is for the names of --files-from");
    int nStdin = 0;
    for (const std::string& strList : o.vLists) nStdin += strList == "-";
    if (nStdin > 1) return Usage("--files-from - is given twice");
    if (nStdin == 1)
        for (const std::string& strFile : o.vFiles)
            if (strFile == "-") return Usage("standard input cannot be both a list of names and a file");
    if (o.vFiles.empty() && o.vLists.empty()) return Usage("no file named");
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // A descriptor 0, 1 or 2 closed by the caller would be taken by the
    // next open; /dev/null, read-only, keeps its place, so that standard
    // input reads as closed and writes to the others fail as they should.
    bool abClosed[3];
    for (int fd = 0; fd < 3; ++fd) {
        abClosed[fd] = fcntl(fd, F_GETFD) < 0 && errno == EBADF;
        if (abClosed[fd]) {
            const int fdNull = open("/dev/null", O_RDONLY);
            if (fdNull >= 0 && fdNull != fd) close(fdNull);
        }
    }

    Options o;
    if (const int nStatus = ParseOptions(argc, argv, o); nStatus >= 0) return nStatus;

    Output out;
    Reporter reporter(o, out, abClosed[0]);
    reporter.Begin();
    const NameFn onName = [&](const std::string& strName) { return reporter.File(strName); };
    const EntryErrorFn onError = [&](const std::string& strName, const std::string& strWhy) {
        reporter.EntryError(strName, strWhy);
    };
    bool bGoOn = true;
    for (const std::string& strName : o.vFiles)
        if (bGoOn) bGoOn = WalkName(strName, o.bRecursive, onName, onError);
    for (const std::string& strList : o.vLists) {
        if (!bGoOn) break;
        std::FILE* pList = strList == "-" ? (abClosed[0] ? nullptr : stdin) : std::fopen(strList.c_str(), "rb");
        if (!pList) {
            reporter.EntryError(strList, strList == "-" ? std::strerror(EBADF) : std::strerror(errno));
            continue;
        }
        int nErrno = 0;
        bGoOn = ReadNameList(
            pList, o.bNull ? '\0' : '\n',
            [&](const std::string& strName) { return WalkName(strName, o.bRecursive, onName, onError); }, nErrno);
        if (nErrno != 0) reporter.EntryError(strList, std::strerror(nErrno));
        if (pList != stdin) std::fclose(pList);
    }
    reporter.End();
    if (!out.Finish(o.bQuiet)) reporter.Raise(kStatusUnreadable);
    return reporter.StatusSoFar();
}
