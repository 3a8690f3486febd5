// SPDX-License-Identifier: MIT
#include "Accelerators.h"

#include <map>

namespace {
// Made on first use, like the other resource tables.
std::map<int, std::vector<AcceleratorKey>>& Tables() {
    static std::map<int, std::vector<AcceleratorKey>> tables;
    return tables;
}
}  // namespace

void RegisterAcceleratorTable(int nID, std::vector<AcceleratorKey> keys) { Tables()[nID] = std::move(keys); }

const std::vector<AcceleratorKey>& FindAcceleratorTable(int nID) {
    static const std::vector<AcceleratorKey> none;
    auto it = Tables().find(nID);
    return it == Tables().end() ? none : it->second;
}
