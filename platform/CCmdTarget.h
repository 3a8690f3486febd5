// SPDX-License-Identifier: MIT
// An object that receives messages and commands through its message map.
#pragma once

#include "CObject.h"
#include "MessageMap.h"

class CCmdTarget : public CObject {
public:
    static const MessageMap& GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return &GetThisMessageMap(); }

    // Runs the handler of the message, searching the tables from this class to
    // the root. Returns false when no table has one.
    bool DispatchToMap(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // A command (WM_COMMAND with code and id); true when a handler took it.
    bool OnCmdMsg(int nID, UINT nCode = BN_CLICKED);
    bool HasCommandHandler(int nID, UINT nCode = BN_CLICKED) const;
};
