// SPDX-License-Identifier: MIT
#include "FirstPaintExit.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

bool ExitAfterFirstPaintRequested() {
    static const bool bRequested = [] {
        const char* psz = std::getenv("ORVANE_EXIT_AFTER_FIRST_PAINT");
        return psz && std::strcmp(psz, "1") == 0;
    }();
    return bRequested;
}

namespace {
// The window's own paint comes first; its children are painted and the
// window flushed in the same pass, before the posted close runs.
class FirstPaintCloser : public QObject {
public:
    explicit FirstPaintCloser(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pWatched == m_pWindow && pEvent->type() == QEvent::Paint) {
            m_pWindow->removeEventFilter(this);
            QTimer::singleShot(0, m_pWindow, [w = m_pWindow] { w->close(); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_pWindow;
};
}  // namespace

void CloseAfterFirstPaint(QWidget* pWindow) {
    if (pWindow) pWindow->installEventFilter(new FirstPaintCloser(pWindow));
}
