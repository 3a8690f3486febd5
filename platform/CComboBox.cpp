// SPDX-License-Identifier: MIT
#include "CComboBox.h"

#include <QComboBox>

namespace {

QComboBox* Combo(const CWnd* p) { return qobject_cast<QComboBox*>(p->GetWidget()); }

}  // namespace

int CComboBox::AddString(LPCTSTR lpszString) {
    QComboBox* c = Combo(this);
    if (!c) return -1;
    c->addItem(QString::fromUtf8(lpszString));
    return c->count() - 1;
}

void CComboBox::ResetContent() {
    if (QComboBox* c = Combo(this)) c->clear();
}

int CComboBox::GetCount() const {
    QComboBox* c = Combo(this);
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const {
    QComboBox* c = Combo(this);
    return c ? c->currentIndex() : -1;
}

int CComboBox::SetCurSel(int nSelect) {
    QComboBox* c = Combo(this);
    if (!c) return -1;
    const int n = nSelect >= 0 && nSelect < c->count() ? nSelect : -1;
    c->setCurrentIndex(n);
    return n;
}
