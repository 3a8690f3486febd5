// SPDX-License-Identifier: MIT
#include "DisplayCheck.h"

#include <QDir>
#include <QLibraryInfo>

#include "LoadedFunctions.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsSet(const char* pszName) {
    const char* psz = std::getenv(pszName);
    return psz && *psz;
}

#ifdef ORVANE_HAVE_XCB
// Held until Qt has its own connection: a server whose last client leaves
// resets, and Qt's connection could meet the reset.
xcb_connection_t* g_pConnection = nullptr;
#endif

bool XDisplayReachable() {
    if (!IsSet("DISPLAY")) return false;
#ifdef ORVANE_HAVE_XCB
    // A display named but not there (a closed server, a stale variable).
    if (g_pConnection) return true;
    const XcbFunctions& xcb = Xcb();
    if (!xcb.Loaded()) return true;
    xcb_connection_t* pConnection = xcb.connect(nullptr, nullptr);
    if (xcb.connection_has_error(pConnection) != 0) {
        xcb.disconnect(pConnection);
        return false;
    }
    g_pConnection = pConnection;
    return true;
#else
    return true;
#endif
}

bool WaylandPluginInstalled() {
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !dir.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

bool WaylandUsable() {
    const char* pszSession = std::getenv("XDG_SESSION_TYPE");
    const bool bSession = IsSet("WAYLAND_DISPLAY") || (pszSession && std::strcmp(pszSession, "wayland") == 0);
    return bSession && WaylandPluginInstalled();
}

bool PlatformUsable(const std::string& strPlatform) {
    const std::string strBase = strPlatform.substr(0, strPlatform.find(':'));
    if (strBase == "xcb") return XDisplayReachable();
    if (strBase.rfind("wayland", 0) == 0) return WaylandUsable();
    return true;
}

}  // namespace

bool CanOpenAWindow() {
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    if (!pszPlatform || !*pszPlatform) return WaylandUsable() || XDisplayReachable();
    // "wayland;xcb": the first that loads.
    std::string strList = pszPlatform;
    for (size_t nStart = 0; nStart <= strList.size();) {
        const size_t nEnd = std::min(strList.find(';', nStart), strList.size());
        if (nEnd > nStart && PlatformUsable(strList.substr(nStart, nEnd - nStart))) return true;
        nStart = nEnd + 1;
    }
    return false;
}

bool DisplayCheckChoseX() {
#ifdef ORVANE_HAVE_XCB
    return g_pConnection != nullptr;
#else
    return false;
#endif
}

void EndDisplayCheck() {
#ifdef ORVANE_HAVE_XCB
    if (g_pConnection) Xcb().disconnect(g_pConnection);
    g_pConnection = nullptr;
#endif
}
