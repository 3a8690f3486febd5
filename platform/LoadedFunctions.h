// SPDX-License-Identifier: MIT
// The few functions of xcb, Xlib, fontconfig and Qt's D-Bus module the
// window layer calls, taken at run time from the libraries that Qt itself
// loads, rather than by linking them. Linked, each would come before the
// C++ and C libraries in the order the dynamic loader searches, and every
// one of the many thousand symbols that Qt's libraries look up at start-up
// would be looked for in them first.
#pragma once

#ifdef ORVANE_HAVE_XCB
#include <xcb/xcb.h>

// Null members where xcb is not loaded: the caller then does without.
struct XcbFunctions {
    decltype(&xcb_connect) connect;
    decltype(&xcb_connection_has_error) connection_has_error;
    decltype(&xcb_disconnect) disconnect;
    decltype(&xcb_get_window_attributes) get_window_attributes;
    decltype(&xcb_get_window_attributes_reply) get_window_attributes_reply;
    decltype(&xcb_change_window_attributes) change_window_attributes;
    decltype(&xcb_flush) flush;

    bool Loaded() const {
        return connect && connection_has_error && disconnect && get_window_attributes && get_window_attributes_reply &&
               change_window_attributes && flush;
    }
};
const XcbFunctions& Xcb();
#endif

// fontconfig's FcInit, or null where fontconfig is not loaded.
using FcInitFunction = int (*)();
FcInitFunction LoadedFcInit();

// Xlib's XInitThreads and XSupportsLocale, or null where Xlib is not loaded.
using XlibFunction = int (*)();
XlibFunction LoadedXInitThreads();
XlibFunction LoadedXSupportsLocale();

// Qt's QDBusConnection::sessionBus, or null where Qt's D-Bus module is not
// loaded (Qt's GUI module loads it).
class QDBusConnection;
using SessionBusFunction = QDBusConnection (*)();
SessionBusFunction LoadedSessionBus();
