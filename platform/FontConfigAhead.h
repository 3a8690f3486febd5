// SPDX-License-Identifier: MIT
// Reading fontconfig's configuration and Qt's list of the fonts it finds is
// the largest single part of the work before the first paint, and the first
// text measured waits for it. It is done on a thread of its own while the Qt
// application connects to the display and the sheet is built, so that the
// first text finds it ready. The same thread then starts the threads Qt
// paints large fills with, which the first paint would otherwise wait for.
// On X it first reads Xlib's database of the locale, which the X platform
// needs as it connects (to name a window of its own in the locale's
// encoding) and would otherwise read on the main thread. After the fonts'
// configuration it connects to the session bus, which Qt's accessibility
// asks for as the first widget is made, waiting on the main thread while
// the connection is made or found missing.
#pragma once

#include "LoadedFunctions.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class FontListAhead {
public:
    // Just before the Qt application is made, once the environment is set up
    // as Qt will see it: starts reading fontconfig's configuration. The
    // locale is set from the environment first, as the Qt application sets
    // it, so that neither changes under the thread.
    FontListAhead();
    // Waits for the thread, wherever it is.
    ~FontListAhead();
    FontListAhead(const FontListAhead&) = delete;
    FontListAhead& operator=(const FontListAhead&) = delete;

    // Once the Qt application exists: waits until the configuration is read
    // (from then on the environment may change again), then lets the thread
    // go on to Qt's font list. Qt's font database holds its own lock: the
    // first text measured takes the list when it is made, or makes it itself
    // when the thread has not begun.
    void ApplicationMade();
    // Before the Qt application goes.
    void Join();

private:
    // Bands of 64 lines, as many as the first paint's fills are split into
    // (the sheet's window is a little over five bands high; the pool holds
    // up to half the processors' threads).
    static constexpr int kPaintThreadsWidth = 16;
    static constexpr int kPaintThreadsHeight = 6 * 64;

    void Run();
    static void StartPaintThreads();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bConfigRead = false;
    bool m_bApplicationMade = false;
    bool m_bCancelled = false;
    int (*m_pFcInit)() = nullptr;
    int (*m_pXSupportsLocale)() = nullptr;
    SessionBusFunction m_pSessionBus = nullptr;
    std::thread m_thread;
};
