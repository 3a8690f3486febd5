// SPDX-License-Identifier: MIT
#include "FontConfigAhead.h"

#include "LoadedFunctions.h"

#include <QFontDatabase>
#include <QStringList>

#include <clocale>
#include <cstdlib>
#include <string>

FontListAhead::FontListAhead() {
    m_pFcInit = LoadedFcInit();
    if (!m_pFcInit) return;
    // The Qt application sets the locale from the environment as it starts;
    // set here first, its own call changes nothing while the thread reads
    // the configuration's numbers.
    std::setlocale(LC_ALL, "");
    // The X platform takes the start-up notice's variable out of the
    // environment as it connects. Put last, it goes without moving the
    // variables the thread reads (HOME, XDG_CONFIG_HOME and the like).
    if (const char* pszId = std::getenv("DESKTOP_STARTUP_ID")) {
        const std::string strId(pszId);
        unsetenv("DESKTOP_STARTUP_ID");
        setenv("DESKTOP_STARTUP_ID", strId.c_str(), 1);
    }
    m_thread = std::thread([this] { Run(); });
}

FontListAhead::~FontListAhead() { Join(); }

void FontListAhead::Run() {
    m_pFcInit();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bConfigRead = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_bApplicationMade || m_bCancelled; });
    if (m_bCancelled) return;
    lock.unlock();
    QFontDatabase::families();
}

void FontListAhead::ApplicationMade() {
    if (!m_thread.joinable()) return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bConfigRead; });
    m_bApplicationMade = true;
    m_changed.notify_all();
}

void FontListAhead::Join() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bCancelled = !m_bApplicationMade;
        m_changed.notify_all();
    }
    m_thread.join();
}
