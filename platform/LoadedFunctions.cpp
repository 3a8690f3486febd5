// SPDX-License-Identifier: MIT
#include "LoadedFunctions.h"

#include <dlfcn.h>

namespace {
template <typename F>
F Find(const char* pszName) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, pszName));
}
}  // namespace

#ifdef ORVANE_HAVE_XCB
const XcbFunctions& Xcb() {
    static const XcbFunctions s_xcb{
        Find<decltype(&xcb_connect)>("xcb_connect"),
        Find<decltype(&xcb_connection_has_error)>("xcb_connection_has_error"),
        Find<decltype(&xcb_disconnect)>("xcb_disconnect"),
        Find<decltype(&xcb_get_window_attributes)>("xcb_get_window_attributes"),
        Find<decltype(&xcb_get_window_attributes_reply)>("xcb_get_window_attributes_reply"),
        Find<decltype(&xcb_change_window_attributes)>("xcb_change_window_attributes"),
        Find<decltype(&xcb_flush)>("xcb_flush"),
    };
    return s_xcb;
}
#endif

FcInitFunction LoadedFcInit() { return Find<FcInitFunction>("FcInit"); }

XlibFunction LoadedXInitThreads() { return Find<XlibFunction>("XInitThreads"); }

XlibFunction LoadedXSupportsLocale() { return Find<XlibFunction>("XSupportsLocale"); }

SessionBusFunction LoadedSessionBus() { return Find<SessionBusFunction>("_ZN15QDBusConnection10sessionBusEv"); }
