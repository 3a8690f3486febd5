// SPDX-License-Identifier: MIT
#include "CDialog.h"

#include "AccessibleTexts.h"
#include "CFont.h"
#include "DialogControls.h"
#include "DialogUnits.h"
#include "Messages.h"
#include "ResourceTable.h"
#include "WindowWidget.h"

#include <QWidget>

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

const DialogTemplate* CDialog::GetTemplate() const { return FindDialogTemplate(int(m_nIDTemplate)); }

QSize CDialog::GetTemplateSize() const {
    const DialogTemplate* t = GetTemplate();
    if (!t) return QSize();
    DialogUnits units(CFont::DialogFont(t->pszFaceName, t->nPointSize));
    return QSize(units.X(t->cx), units.Y(t->cy));
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

bool CDialog::CreateFromTemplate(QWidget* pParent) {
    const DialogTemplate* t = GetTemplate();
    if (!t) return false;
    QFont font = CFont::DialogFont(t->pszFaceName, t->nPointSize);
    DialogUnits units(font);

    auto* w = new WindowWidget<QWidget>(this, pParent);
    w->setFont(font);
    w->setFixedSize(units.X(t->cx), units.Y(t->cy));
    AttachWidget(w, 0);

    CREATESTRUCT cs{0, 0, w->width(), w->height(), t->dwStyle, t->pszCaption};
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyDialogWindow();
        return false;
    }
    for (const DialogControl& c : t->controls) AddControl(CreateControl(c, this, units));
    ApplyAccessibleTexts(this, int(m_nIDTemplate));
    OnInitDialog();
    return true;
}

void CDialog::DestroyDialogWindow() {
    if (!GetWidget()) return;
    SendMessage(WM_DESTROY);
    static_cast<WindowWidget<QWidget>*>(GetWidget())->Disown();
    DeleteWidget();
}
