// SPDX-License-Identifier: MIT
// orvane-info's report of a transport stream's packets, programs and
// elementary streams, before the Video and Audio reports of the streams
// the pages show.
#pragma once

#include "InfoReport.h"
#include "TransportStream.h"

#include <string>

Json TransportJson(const TransportStreamInfo& info);
// The "Transport" section of the text report, from that JSON.
void TransportSection(std::string& strOut, const Json& j);
