// SPDX-License-Identifier: MIT
#include "UncoverPaints.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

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
            if (m_pWindow && m_pWindow->isVisible()) m_pWindow->update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_pWindow;
};

} // namespace

void RepaintWhenUncovered(QWidget* pWindow) {
    if (!pWindow) return;
    auto* watcher = new UncoverWatcher(pWindow);
    pWindow->installEventFilter(watcher);
    // The exposure comes to the window system's window, not to the widget.
    pWindow->winId();
    if (QWindow* pHandle = pWindow->windowHandle()) pHandle->installEventFilter(watcher);
}

void RepaintUncovered(QWidget* pWidget) {
    if (pWidget && pWidget->window()->isVisible()) pWidget->window()->update();
}
