// SPDX-License-Identifier: MIT
#include "DiscTexts.h"

namespace {

std::string Rules(int n) {
    std::string str = std::to_string(n);
    str += n == 1 ? " rule" : " rules";
    return str;
}

}  // namespace

int DiscTargetIndex(DiscTarget target) {
    for (size_t i = 0; i < kDiscTargets.size(); ++i)
        if (kDiscTargets[i] == target) return int(i);
    return 0;
}

std::string DiscVerdictText(const DiscVerdict& v, DiscTarget chosen) {
    std::string str;
    if (chosen == DiscTarget::Auto) str = "Best fit, ";
    str += v.strTarget;
    str += ": ";
    const int nRules = int(v.rules.size());
    if (nRules == 0) {
        str += "no rules to check";
    } else if (v.nFailed > 0) {
        str += Rules(v.nFailed);
        str += v.nFailed == 1 ? " fails" : " fail";
    } else if (v.nPassed == nRules) {
        if (nRules == 1) {
            str += "the rule passes";
        } else {
            str += "all ";
            str += Rules(nRules);
            str += " pass";
        }
    } else if (v.nPassed > 0) {
        str += Rules(v.nPassed);
        str += v.nPassed == 1 ? " passes" : " pass";
    } else {
        str += "not measured";
        return str;
    }
    if (nRules > 0 && v.nNotMeasured > 0) {
        str += ", ";
        str += std::to_string(v.nNotMeasured);
        str += " not measured";
    }
    return str;
}

std::string RuleResultMark(RuleResult result) {
    std::string str;
    switch (result) {
    case RuleResult::Pass: str = "\u2713 "; break;
    case RuleResult::Fail: str = "\u2717 "; break;
    case RuleResult::NotMeasured: str = "\u2013 "; break;
    }
    str += RuleResultText(result);
    return str;
}
