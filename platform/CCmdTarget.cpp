// SPDX-License-Identifier: MIT
#include "CCmdTarget.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

const MessageMap& CCmdTarget::GetThisMessageMap() {
    static const MessageMap map(nullptr, {});
    return map;
}

bool CCmdTarget::DispatchToMap(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    UINT nCode = nMessage == WM_COMMAND ? CommandCode(wParam) : 0;
    int nID = nMessage == WM_COMMAND ? CommandId(wParam) : 0;
    for (const MessageMap* pMap = GetMessageMap(); pMap; pMap = pMap->GetBase()) {
        if (const MessageMapEntry* e = pMap->Find(nMessage, nCode, nID)) {
            lResult = e->invoke(this, wParam, lParam);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::OnCmdMsg(int nID, UINT nCode) {
    LRESULT r = 0;
    return DispatchToMap(WM_COMMAND, MakeCommandParam(nID, nCode), 0, r);
}

bool CCmdTarget::HasCommandHandler(int nID, UINT nCode) const {
    for (const MessageMap* pMap = GetMessageMap(); pMap; pMap = pMap->GetBase())
        if (pMap->Find(WM_COMMAND, nCode, nID)) return true;
    return false;
}
