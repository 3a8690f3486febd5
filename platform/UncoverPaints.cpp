// SPDX-License-Identifier: MIT
#include "UncoverPaints.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef ORVANE_HAVE_XCB
#include "LoadedFunctions.h"

#include <cstdlib>
#include <map>
#endif

namespace {

// The window and every widget in it: Qt may keep the picture of a child
// that the window's own update does not reach.
void UpdateAll(QWidget* pWindow) {
    pWindow->update();
    for (QWidget* w : pWindow->findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow()) w->update();
}

// Marks the watched window dirty before Qt handles the exposure, so that Qt
// paints the window rather than flushing the old picture; activation is
// handled the same way.
class UncoverWatcher : public QObject {
public:
    explicit UncoverWatcher(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow) {}

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        switch (pEvent->type()) {
        case QEvent::Expose:
        case QEvent::WindowActivate:
            if (m_pWindow && m_pWindow->isVisible()) UpdateAll(m_pWindow);
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_pWindow;
};

#ifdef ORVANE_HAVE_XCB
// An X server that keeps a backing store of the window (the default where
// it has the Composite extension) sends no exposure when the window is
// uncovered. It still says how much of the window is obscured: when that
// becomes less, part of the window was uncovered.
class VisibilityWatcher : public QAbstractNativeEventFilter {
public:
    void Watch(QWidget* pWindow, xcb_connection_t* pConnection) {
        const xcb_window_t id = xcb_window_t(pWindow->winId());
        const XcbFunctions& xcb = Xcb();
        xcb_get_window_attributes_reply_t* pReply =
            xcb.get_window_attributes_reply(pConnection, xcb.get_window_attributes(pConnection, id), nullptr);
        if (!pReply) return;
        // Qt's own events stay selected beside ours.
        uint32_t nMask = pReply->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        std::free(pReply);
        xcb.change_window_attributes(pConnection, id, XCB_CW_EVENT_MASK, &nMask);
        xcb.flush(pConnection);
        m_windows[id] = {pWindow, XCB_VISIBILITY_UNOBSCURED};
    }

    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        auto* pEvent = static_cast<xcb_generic_event_t*>(pMessage);
        if ((pEvent->response_type & 0x7F) != XCB_VISIBILITY_NOTIFY) return false;
        auto* pVisibility = reinterpret_cast<xcb_visibility_notify_event_t*>(pEvent);
        auto it = m_windows.find(pVisibility->window);
        if (it == m_windows.end()) return false;
        Watched& w = it->second;
        if (!w.pWindow) {
            m_windows.erase(it);
            return false;
        }
        // Unobscured 0, partly obscured 1, fully obscured 2.
        if (pVisibility->state < w.nState) UpdateAll(w.pWindow);
        w.nState = pVisibility->state;
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> pWindow;
        uint8_t nState;
    };
    std::map<xcb_window_t, Watched> m_windows;
};

void WatchVisibility(QWidget* pWindow) {
    auto* pX11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!pX11 || !pX11->connection() || !Xcb().Loaded()) return;
    static VisibilityWatcher* s_pWatcher = [] {
        auto* p = new VisibilityWatcher;
        qApp->installNativeEventFilter(p);
        return p;
    }();
    s_pWatcher->Watch(pWindow, pX11->connection());
}
#endif

}  // namespace

void RepaintWhenUncovered(QWidget* pWindow) {
    if (!pWindow) return;
    auto* watcher = new UncoverWatcher(pWindow);
    pWindow->installEventFilter(watcher);
    // The exposure comes to the window system's window, not to the widget.
    pWindow->winId();
    if (QWindow* pHandle = pWindow->windowHandle()) pHandle->installEventFilter(watcher);
#ifdef ORVANE_HAVE_XCB
    WatchVisibility(pWindow);
#endif
}

void RepaintUncovered(QWidget* pWidget) {
    if (pWidget && pWidget->window()->isVisible()) UpdateAll(pWidget->window());
}
