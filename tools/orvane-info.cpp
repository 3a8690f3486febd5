// orvane-info: the command-line twin of the desktop program. For each file it
// prints the values of the pages the desktop program would show.
#include "InfoReport.h"
#include "TextReport.h"
#include "Version.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>


namespace {

const char kUsage[] =
    "Usage: orvane-info [--json] FILE...\n"
    "Shows the technical properties of MPEG audio, video and system stream files.\n"
    "\n"
    "  --json     print one JSON document with an object per file\n"
    "  --details  also what the pages do not show: MPEG version, profile and\n"
    "             level, chroma format, scan, aspect ratio, variable bit rate,\n"
    "             the Layer III mode extension\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when every file was reported, 1 when a file could not be\n"
    "opened or is not MPEG, 2 for bad usage.\n";

int Usage(const char* pszWhy) {
    std::fprintf(stderr, "orvane-info: %s\nTry 'orvane-info --help'.\n", pszWhy);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool bJson = false;
    bool bDetails = false;
    std::vector<std::string> vFiles;
    bool bOptions = true;
    for (int i = 1; i < argc; ++i) {
        const char* psz = argv[i];
        if (bOptions && std::strcmp(psz, "--") == 0) {
            bOptions = false;
        } else if (bOptions && std::strcmp(psz, "--json") == 0) {
            bJson = true;
        } else if (bOptions && std::strcmp(psz, "--details") == 0) {
            bDetails = true;
        } else if (bOptions && std::strcmp(psz, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (bOptions && std::strcmp(psz, "--version") == 0) {
            std::printf("orvane-info %s\n", ORVANE_VERSION);
            return 0;
        } else if (bOptions && psz[0] == '-' && psz[1] != '\0') {
            return Usage((std::string("unknown option '") + EscapeControls(psz) + "'").c_str());
        } else {
            vFiles.emplace_back(psz);
        }
    }
    if (vFiles.empty()) return Usage("no file named");

    int nStatus = 0;
    Json jAll = Json::array();
    bool bFirst = true;
    for (const std::string& strName : vFiles) {
        FileReport report = ReportFile(strName, bDetails);
        if (!report.bReported) {
            nStatus = 1;
            std::string strWhy = report.strError;
            // The not-MPEG report spans lines; on standard error it is one.
            for (char& c : strWhy)
                if (c == '\n') c = ' ';
            std::fprintf(stderr, "orvane-info: %s: %s\n", EscapeControls(strName).c_str(),
                         EscapeControls(Latin1ToUtf8(strWhy)).c_str());
        }
        if (bJson) {
            jAll.push_back(std::move(report.json));
        } else if (report.bReported) {
            if (!bFirst) std::fputc('\n', stdout);
            std::fputs(FormatTextReport(report.json).c_str(), stdout);
            bFirst = false;
        }
    }
    if (bJson)
        std::printf("%s\n", jAll.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
    return std::fflush(stdout) == 0 ? nStatus : 1;
}
