// SPDX-License-Identifier: MIT
#include "AccessibleTexts.h"

#include "CWnd.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include <map>

namespace {

struct TemplateTexts {
    std::vector<AccessibleLabel> labels;
    std::vector<AccessibleDescription> descriptions;
};

std::map<int, TemplateTexts>& Table() {
    static std::map<int, TemplateTexts> table;
    return table;
}

// Paints nothing and takes no input: it is there to be read.
class PaintedArea : public QWidget {
public:
    explicit PaintedArea(QWidget* pParent) : QWidget(pParent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// The area has no meta-object of its own: Qt asks for it as a QWidget.
QAccessibleInterface* PaintedAreaFactory(const QString& strClass, QObject* pObject) {
    if (strClass != QLatin1String("QWidget")) return nullptr;
    if (auto* pArea = dynamic_cast<PaintedArea*>(pObject)) return new QAccessibleWidget(pArea, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

void RegisterAccessibleTexts(int nTemplateID, std::vector<AccessibleLabel> labels,
                             std::vector<AccessibleDescription> descriptions) {
    Table()[nTemplateID] = {std::move(labels), std::move(descriptions)};
}

void ApplyAccessibleTexts(CWnd* pDialog, int nTemplateID) {
    auto it = Table().find(nTemplateID);
    QWidget* w = pDialog->GetWidget();
    if (it == Table().end() || !w) return;
    for (const AccessibleLabel& l : it->second.labels) {
        CWnd* pField = pDialog->GetDlgItem(l.nField);
        if (!pField || !pField->GetWidget()) continue;
        for (QLabel* label : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (label->text() == QString::fromUtf8(l.pszLabel)) label->setBuddy(pField->GetWidget());
    }
    for (const AccessibleDescription& d : it->second.descriptions)
        if (CWnd* pControl = pDialog->GetDlgItem(d.nID); pControl && pControl->GetWidget())
            pControl->GetWidget()->setAccessibleDescription(QString::fromUtf8(d.pszDescription));
}

void DescribePaintedArea(QWidget* pWindow, int x, int y, int cx, int cy, const char* pszName,
                         const char* pszDescription) {
    if (!pWindow) return;
    static const bool bFactory = [] {
        QAccessible::installFactory(&PaintedAreaFactory);
        return true;
    }();
    (void)bFactory;
    const QString strName = QString::fromUtf8(pszName);
    PaintedArea* pArea = nullptr;
    for (PaintedArea* p : pWindow->findChildren<PaintedArea*>(QString(), Qt::FindDirectChildrenOnly))
        if (p->accessibleName() == strName) pArea = p;
    if (!pArea) {
        pArea = new PaintedArea(pWindow);
        pArea->setAccessibleName(strName);
        pArea->setGeometry(x, y, cx, cy);
        pArea->show();
    } else if (pArea->geometry() != QRect(x, y, cx, cy)) {
        pArea->setGeometry(x, y, cx, cy);
    }
    const QString strDescription = QString::fromUtf8(pszDescription);
    if (pArea->accessibleDescription() != strDescription) pArea->setAccessibleDescription(strDescription);
}
