// SPDX-License-Identifier: MIT
#include "TransportReport.h"

#include <cstdio>

const char kTransportWithoutPagesText[] = "MPEG transport stream without MPEG-1/2 video or audio";

std::string PidText(uint16_t nPid) {
    char sz[8];
    std::snprintf(sz, sizeof sz, "0x%.4X", static_cast<unsigned>(nPid));
    return sz;
}

std::string TransportStreamsText(const TransportStreamInfo& info) {
    if (info.streams.empty()) return "no elementary stream";
    std::string str;
    for (const TransportElementaryStream& es : info.streams) {
        if (!str.empty()) str += ", ";
        str += std::string(es.pszName) + " (PID " + PidText(es.nPid) + ")";
    }
    return str;
}

std::string FormatTransportReport(const TransportStreamInfo& info) {
    return std::string("FATAL ERROR!\n") + kTransportWithoutPagesText + "!!\n\nFound: " + TransportStreamsText(info);
}
