// SPDX-License-Identifier: MIT
// The Qt side of a window of ours: a widget that hands its paints and drops
// to the CWnd it belongs to.
#pragma once

#include "CWnd.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

// The local files of a drag, in their order.
inline std::vector<std::string> LocalFilesOf(const QMimeData* pData) {
    std::vector<std::string> files;
    if (!pData) return files;
    for (const QUrl& url : pData->urls())
        if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

template <class Base>
class WindowWidget : public Base {
public:
    WindowWidget(CWnd* pOwner, QWidget* pParent) : Base(pParent), m_pOwner(pOwner) {}
    void Disown() { m_pOwner = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override {
        Base::paintEvent(e);
        if (m_pOwner) m_pOwner->HandlePaint();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (m_pOwner && m_pOwner->AcceptsDrops() && !LocalFilesOf(e->mimeData()).empty()) e->acceptProposedAction();
        else e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (m_pOwner && m_pOwner->AcceptsDrops()) e->acceptProposedAction();
        else e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        std::vector<std::string> files = LocalFilesOf(e->mimeData());
        if (!m_pOwner || !m_pOwner->AcceptsDrops() || files.empty()) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        m_pOwner->HandleDrop(files);
    }

private:
    CWnd* m_pOwner;
};
