// SPDX-License-Identifier: MIT
#include "MessageMap.h"

const MessageMapEntry* MessageMap::Find(UINT nMessage, UINT nCode, int nID) const {
    for (const MessageMapEntry& e : m_entries) {
        if (e.nMessage != nMessage) continue;
        if (nMessage == WM_COMMAND && (e.nCode != nCode || (e.nID & 0xFFFF) != (nID & 0xFFFF))) continue;
        return &e;
    }
    return nullptr;
}
