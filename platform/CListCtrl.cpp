// SPDX-License-Identifier: MIT
#include "CListCtrl.h"

#include "CString.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

QTreeWidget* Tree(const CWnd* p) { return qobject_cast<QTreeWidget*>(p->GetWidget()); }

}  // namespace

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszHeading, int nWidth) {
    QTreeWidget* t = Tree(this);
    if (!t || nCol < 0) return -1;
    if (nCol >= t->columnCount()) t->setColumnCount(nCol + 1);
    t->headerItem()->setText(nCol, QString::fromUtf8(lpszHeading));
    if (nWidth >= 0) t->setColumnWidth(nCol, nWidth);
    else t->resizeColumnToContents(nCol);
    return nCol;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    QTreeWidget* t = Tree(this);
    return t && nCol >= 0 && nCol < t->columnCount() ? t->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    QTreeWidget* t = Tree(this);
    if (!t || nCol < 0 || nCol >= t->columnCount() || cx < 0) return FALSE;
    t->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    const int nCount = t->topLevelItemCount();
    if (nItem < 0 || nItem > nCount) nItem = nCount;
    auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(lpszItem)});
    t->insertTopLevelItem(nItem, item);
    if (!t->currentItem()) t->setCurrentItem(item);
    return nItem;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    QTreeWidget* t = Tree(this);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount() || nSubItem < 0 || nSubItem >= t->columnCount())
        return FALSE;
    t->topLevelItem(nItem)->setText(nSubItem, QString::fromUtf8(lpszText));
    return TRUE;
}

BOOL CListCtrl::SetItemToolTip(int nItem, LPCTSTR lpszText) {
    QTreeWidget* t = Tree(this);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return FALSE;
    for (int nCol = 0; nCol < t->columnCount(); ++nCol)
        t->topLevelItem(nItem)->setToolTip(nCol, QString::fromUtf8(lpszText));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    QTreeWidget* t = Tree(this);
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return CString();
    return CString(t->topLevelItem(nItem)->text(nSubItem).toUtf8().constData());
}

int CListCtrl::GetItemCount() const {
    QTreeWidget* t = Tree(this);
    return t ? t->topLevelItemCount() : 0;
}

int CListCtrl::GetSelectionMark() const {
    QTreeWidget* t = Tree(this);
    return t && t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
}

int CListCtrl::SetSelectionMark(int nItem) {
    QTreeWidget* t = Tree(this);
    if (!t) return -1;
    const int nBefore = GetSelectionMark();
    if (nItem >= 0 && nItem < t->topLevelItemCount()) {
        t->setCurrentItem(t->topLevelItem(nItem));
        t->scrollToItem(t->topLevelItem(nItem));
    }
    return nBefore;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* t = Tree(this);
    if (!t) return FALSE;
    t->clear();
    return TRUE;
}
