// SPDX-License-Identifier: MIT
#include "TableForm.h"

std::string TableCell(TableKind kind, const std::string& str) {
    if (kind == TableKind::Tsv) {
        std::string strOut;
        for (char c : str) {
            if (c == '\t') strOut += "\\t";
            else if (c == '\n') strOut += "\\n";
            else if (c == '\r') strOut += "\\r";
            else if (c == '\\') strOut += "\\\\";
            else strOut += c;
        }
        return strOut;
    }
    if (str.find_first_of(",\"\r\n") == std::string::npos) return str;
    std::string strOut = "\"";
    for (char c : str) {
        if (c == '"') strOut += '"';
        strOut += c;
    }
    return strOut + '"';
}

namespace {

std::string Row(TableKind kind, const std::vector<std::string>& vCells) {
    std::string str;
    for (size_t i = 0; i < vCells.size(); ++i) {
        if (i) str += kind == TableKind::Csv ? ',' : '\t';
        str += TableCell(kind, vCells[i]);
    }
    return str + '\n';
}

}  // namespace

std::vector<FieldPath> DefaultTableFields() {
    std::vector<FieldPath> vPaths;
    std::string strError;
    ParseFieldList("file,kind,container,system.rateBound,video.width,video.height,video.frameRate,video.bitRate,"
                   "audio.mpegVersion,audio.layer,audio.bitrate,audio.sampleRate,audio.mode,error",
                   vPaths, strError);
    return vPaths;
}

std::string TableHeader(TableKind kind, const std::vector<FieldPath>& vPaths) {
    std::vector<std::string> vCells;
    for (const FieldPath& path : vPaths) vCells.push_back(path.strText);
    return Row(kind, vCells);
}

std::string TableRow(TableKind kind, const Json& jFile, const std::vector<FieldPath>& vPaths) {
    std::vector<std::string> vCells;
    for (const FieldPath& path : vPaths) vCells.push_back(FieldCellText(jFile, path));
    return Row(kind, vCells);
}
