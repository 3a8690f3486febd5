// SPDX-License-Identifier: MIT
#include "DiscReport.h"

#include "Escape.h"
#include "TableForm.h"

namespace {

const char* ResultKey(RuleResult r) {
    switch (r) {
    case RuleResult::Pass: return "pass";
    case RuleResult::Fail: return "fail";
    case RuleResult::NotMeasured: return "notMeasured";
    }
    return "notMeasured";
}

// Microseconds as seconds with six decimals, by integers.
std::string Seconds(int64_t nUs) {
    std::string s = std::to_string(nUs / 1000000);
    std::string f = std::to_string(nUs % 1000000);
    s += '.';
    s.append(6 - f.size(), '0');
    s += f;
    return s;
}

}  // namespace

Json DiscJson(const DiscVerdict& v) {
    Json j;
    j["target"] = DiscTargetKey(v.target);
    j["system"] = v.bPal ? "pal" : "ntsc";
    j["targetText"] = v.strTarget;
    j["result"] = ResultKey(v.result);
    j["passed"] = v.nPassed;
    j["failed"] = v.nFailed;
    j["notMeasured"] = v.nNotMeasured;
    j["videoRateLimit"] = v.nVideoRateLimit >= 0 ? Json(v.nVideoRateLimit) : Json(nullptr);
    j["muxRateLimit"] = v.nMuxRateLimit >= 0 ? Json(v.nMuxRateLimit) : Json(nullptr);
    Json rules = Json::array();
    for (const DiscRule& r : v.rules) {
        Json jr;
        jr["id"] = r.strId;
        jr["name"] = r.strName;
        jr["result"] = ResultKey(r.result);
        jr["measured"] = r.strMeasured.empty() ? Json(nullptr) : Json(r.strMeasured);
        jr["limit"] = r.strLimit;
        jr["text"] = r.strText;
        rules.push_back(std::move(jr));
    }
    j["rules"] = std::move(rules);
    return j;
}

std::string FormatDiscText(const Json& jFile) {
    std::string s = EscapeForTerminal(jFile["file"].get<std::string>());
    s += ":\n";
    const Json& d = jFile["disc"];
    if (d.is_null()) {
        s += "    not checked: not an MPEG file\n";
        return s;
    }
    s += "    Target: ";
    s += d["targetText"].get<std::string>();
    s += '\n';
    for (const Json& r : d["rules"]) {
        const std::string strResult = r["result"] == "pass" ? "pass" : r["result"] == "fail" ? "FAIL" : "not measured";
        s += "    ";
        s += strResult;
        s.append(strResult.size() < 13 ? 13 - strResult.size() : 1, ' ');
        s += r["name"].get<std::string>();
        s += ": ";
        s += r["measured"].is_null() ? std::string("-") : EscapeForTerminal(r["measured"].get<std::string>());
        s += " (limit ";
        s += r["limit"].get<std::string>();
        s += ")\n";
    }
    s += "    Verdict: ";
    s += d["result"] == "pass" ? "plays from " : d["result"] == "fail" ? "does not play from " : "not measured for ";
    s += d["targetText"].get<std::string>();
    s += " (";
    s += std::to_string(d["passed"].get<int>());
    s += " passed, ";
    s += std::to_string(d["failed"].get<int>());
    s += " failed, ";
    s += std::to_string(d["notMeasured"].get<int>());
    s += " not measured)\n";
    return s;
}

const char* RatesCsvHeader() { return "file,time,duration,stream,bytes,bitRate\n"; }

std::string RatesCsvRows(const std::string& strFile, const DiscFigures& disc, RateSpan span) {
    const std::string strName = TableCell(TableKind::Csv, strFile);
    std::string s;
    const auto& points = span == RateSpan::Gop ? disc.gops : disc.seconds;
    bool bMux = false;
    for (const RatePoint& p : points) bMux = bMux || p.nMuxBytes > 0;
    for (const bool bVideo : {true, false}) {
        if (!bVideo && !bMux) break;
        for (const RatePoint& p : points) {
            const int64_t nBytes = bVideo ? p.nVideoBytes : p.nMuxBytes;
            s += strName;
            s += ',';
            s += Seconds(p.nStartUs);
            s += ',';
            s += Seconds(p.nDurationUs);
            s += bVideo ? ",video," : ",mux,";
            s += std::to_string(nBytes);
            s += ',';
            if (p.nDurationUs > 0) s += std::to_string((nBytes * 8 * 1000000 + p.nDurationUs / 2) / p.nDurationUs);
            s += '\n';
        }
    }
    return s;
}
