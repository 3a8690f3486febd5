// SPDX-License-Identifier: MIT
// Message maps: each class keeps a table of (message, notification code,
// control id) -> member function beside it, and a pointer to its base class's
// table. Dispatch walks from the most derived table to the root.
//
//   const MessageMap& COpenPage::GetThisMessageMap() {
//       static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
//           MapCommand(IDC_OPEN, &COpenPage::OnOpen),
//           MapMessage(WM_PAINT, &COpenPage::OnPaint),
//       });
//       return map;
//   }
#pragma once

#include "Messages.h"
#include "PlatformTypes.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CCmdTarget;

struct MessageMapEntry {
    UINT nMessage = 0;
    UINT nCode = 0;  // WM_COMMAND only
    int nID = 0;     // WM_COMMAND only
    std::function<LRESULT(CCmdTarget*, WPARAM, LPARAM)> invoke;
};

class MessageMap {
public:
    MessageMap(const MessageMap* pBase, std::initializer_list<MessageMapEntry> entries)
        : m_pBase(pBase), m_entries(entries) {}

    const MessageMap* GetBase() const { return m_pBase; }
    // The entry in this table alone, or null.
    const MessageMapEntry* Find(UINT nMessage, UINT nCode, int nID) const;

private:
    const MessageMap* m_pBase;
    std::vector<MessageMapEntry> m_entries;
};

// A window message with no arguments (WM_PAINT, WM_DESTROY).
template <class T>
MessageMapEntry MapMessage(UINT nMessage, void (T::*pfn)()) {
    return {nMessage, 0, 0, [pfn](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(p)->*pfn)();
                return 0;
            }};
}

// WM_CREATE: the handler's result is the message's result.
template <class T>
MessageMapEntry MapMessage(UINT nMessage, int (T::*pfn)(LPCREATESTRUCT)) {
    return {nMessage, 0, 0, [pfn](CCmdTarget* p, WPARAM, LPARAM l) -> LRESULT {
                return (static_cast<T*>(p)->*pfn)(reinterpret_cast<LPCREATESTRUCT>(l));
            }};
}

// WM_DROPFILES: the drop handle comes in wParam.
template <class T>
MessageMapEntry MapMessage(UINT nMessage, void (T::*pfn)(HDROP)) {
    return {nMessage, 0, 0, [pfn](CCmdTarget* p, WPARAM w, LPARAM) -> LRESULT {
                (static_cast<T*>(p)->*pfn)(reinterpret_cast<HDROP>(w));
                return 0;
            }};
}

// A command: WM_COMMAND with the code (a click by default) from control nID.
template <class T>
MessageMapEntry MapCommand(int nID, void (T::*pfn)(), UINT nCode = BN_CLICKED) {
    return {WM_COMMAND, nCode, nID, [pfn](CCmdTarget* p, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(p)->*pfn)();
                return 0;
            }};
}
