// SPDX-License-Identifier: MIT
// The Disc page's texts, from a verdict: the line that sums it up, a
// rule's result with its mark, and the targets of the drop-down list.
#pragma once

#include "disc/DiscCheck.h"

#include <array>
#include <string>

// The drop-down list's entries, in its order: Best fit first.
constexpr std::array<DiscTarget, 4> kDiscTargets = {DiscTarget::Auto, DiscTarget::VideoCd, DiscTarget::SuperVideoCd,
                                                    DiscTarget::Dvd};
int DiscTargetIndex(DiscTarget target);

// "Video CD 2.0 (PAL): 2 rules fail, 1 not measured"; with Best fit
// chosen, "Best fit, Video CD 2.0 (PAL): all 9 rules pass".
std::string DiscVerdictText(const DiscVerdict& verdict, DiscTarget chosen);
// A mark that reads without colour, and the result's word: "✓ pass",
// "✗ fail", "– not measured".
std::string RuleResultMark(RuleResult result);
