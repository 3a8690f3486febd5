// SPDX-License-Identifier: MIT
#include "FontConfigAhead.h"

#include "DisplayCheck.h"
#include "LoadedFunctions.h"

#include <QColor>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QThread>

#include <clocale>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Qt keeps the connection for the process; so does this, never destroyed
// (destroying it would only give back a reference Qt holds as well).
void ConnectSessionBus(SessionBusFunction pSessionBus) {
    alignas(QDBusConnection) static unsigned char s_storage[sizeof(QDBusConnection)];
    static const bool s_bConnected = (::new (static_cast<void*>(s_storage)) QDBusConnection(pSessionBus()), true);
    (void)s_bConnected;
}
}  // namespace

FontListAhead::FontListAhead() {
    m_pFcInit = LoadedFcInit();
    if (!m_pFcInit) return;
    // Where the accessibility bus is named outright, Qt never asks for the
    // session bus at start.
    const char* pszA11yBus = std::getenv("AT_SPI_BUS_ADDRESS");
    if (!pszA11yBus || !*pszA11yBus) {
        m_pSessionBus = LoadedSessionBus();
        // Qt takes the first thread that asks it anything for the program's
        // main thread: this one, before the thread below asks for the bus.
        if (m_pSessionBus) QThread::currentThread();
    }
    if (DisplayCheckChoseX()) {
        // Xlib guards its locale database with a lock of its own once
        // threads are on (a second call, Qt's, changes nothing).
        XlibFunction pInitThreads = LoadedXInitThreads();
        if (pInitThreads && pInitThreads() != 0) m_pXSupportsLocale = LoadedXSupportsLocale();
    }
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
    // For the locale set above, which is the one Qt sets: the X platform
    // then finds the database read.
    if (m_pXSupportsLocale) m_pXSupportsLocale();
    m_pFcInit();
    // Before the configuration is said to be read: the environment the
    // connection reads (the bus's address, the runtime folder) stays as it
    // is until then.
    if (m_pSessionBus) ConnectSessionBus(m_pSessionBus);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bConfigRead = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_bApplicationMade || m_bCancelled; });
    if (m_bCancelled) return;
    lock.unlock();
    QFontDatabase::families();
    StartPaintThreads();
}

void FontListAhead::StartPaintThreads() {
    // Qt's raster engine splits a large fill into bands of 64 lines, each
    // drawn by a thread of Qt's own pool for painting, which starts its
    // threads the first time a fill is split. Left to the window's first
    // paint, the paint starts them one by one and waits for each to begin;
    // a fill split as many times as the pool has threads starts them here,
    // while the sheet is still being built, and the paint finds them ready.
    // The pool keeps an idle thread for half a minute.
    QImage image(kPaintThreadsWidth, kPaintThreadsHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // Translucent: an opaque fill of a rectangle is not split.
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRect(image.rect());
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
