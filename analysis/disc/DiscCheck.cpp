// SPDX-License-Identifier: MIT
#include "DiscCheck.h"

#include "container/StreamList.h"

DiscVerdict CheckDisc(const FileStreams& streams, FileKind kind, DiscTarget target) {
    DiscVerdict v;
    v.target = target == DiscTarget::Auto ? BestDiscTarget(streams, kind) : target;
    v.strTarget = DiscTargetName(v.target);
    return v;
}

DiscTarget BestDiscTarget(const FileStreams&, FileKind) { return DiscTarget::Dvd; }

const char* DiscTargetKey(DiscTarget target) {
    switch (target) {
    case DiscTarget::Auto: return "auto";
    case DiscTarget::VideoCd: return "vcd";
    case DiscTarget::SuperVideoCd: return "svcd";
    case DiscTarget::Dvd: return "dvd";
    }
    return "auto";
}

bool DiscTargetFromKey(const std::string& strKey, DiscTarget& target) {
    for (DiscTarget t : {DiscTarget::Auto, DiscTarget::VideoCd, DiscTarget::SuperVideoCd, DiscTarget::Dvd})
        if (strKey == DiscTargetKey(t)) {
            target = t;
            return true;
        }
    return false;
}

const char* DiscTargetName(DiscTarget target) {
    switch (target) {
    case DiscTarget::Auto: return "Best fit";
    case DiscTarget::VideoCd: return "Video CD 2.0";
    case DiscTarget::SuperVideoCd: return "Super Video CD";
    case DiscTarget::Dvd: return "DVD-Video";
    }
    return "";
}

const char* RuleResultText(RuleResult result) {
    switch (result) {
    case RuleResult::Pass: return "pass";
    case RuleResult::Fail: return "fail";
    case RuleResult::NotMeasured: return "not measured";
    }
    return "";
}
