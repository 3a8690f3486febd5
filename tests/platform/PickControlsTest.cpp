// SPDX-License-Identifier: MIT
// The controls a user picks from: the drop-down list (its entries, the
// user's pick told to the dialog and the program's not) and the report
// list's current row (told to the dialog, kept in view, its tooltip, its
// column widths).
#include "Platform.h"
#include "ResourceTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTreeWidget>

#include <string>

namespace {

constexpr int kPickTemplate = 901;
constexpr int kCombo = 20, kList = 21;
constexpr DialogControl kControls[] = {
    {ControlClass::Combo, kCombo, "Target", 5, 5, 100, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {ControlClass::List, kList, "Rows", 5, 25, 150, 40, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP},
};
const DialogTemplate kTemplate = {
    kPickTemplate, "Pick", 210,      154, WS_CHILD | WS_CAPTION | DS_SETFONT, "MS Sans Serif", 8, false, 0,
    false,         1,      kControls};

class PickDialog : public CDialog {
public:
    PickDialog() : CDialog(kPickTemplate) {}
    bool Create(QWidget* pParent) { return CreateFromTemplate(pParent); }
    static const MessageMap& GetThisMessageMap() {
        static const MessageMap map(&CDialog::GetThisMessageMap(),
                                    {
                                        MapCommand(kCombo, &PickDialog::OnPick, CBN_SELCHANGE),
                                        MapCommand(kList, &PickDialog::OnRow, LVN_ITEMCHANGED),
                                    });
        return map;
    }
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }
    void OnPick() { m_strLog += "pick "; }
    void OnRow() { m_strLog += "row "; }
    std::string m_strLog;
};

void PressKey(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(PickControlsTest, TheDropDownListTellsTheUsersPickOnly) {
    RegisterDialogTemplate(kTemplate);
    QWidget parent;
    PickDialog dialog;
    ASSERT_TRUE(dialog.Create(&parent));
    auto* pCombo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(kCombo));
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->GetCurSel(), -1);
    for (const char* psz : {"First", "Second", "Third"}) pCombo->AddString(psz);
    EXPECT_EQ(pCombo->GetCount(), 3);
    EXPECT_EQ(pCombo->SetCurSel(0), 0);
    EXPECT_EQ(pCombo->SetCurSel(7), -1);  // out of range: none chosen
    EXPECT_EQ(pCombo->GetCurSel(), -1);
    pCombo->SetCurSel(0);
    EXPECT_EQ(dialog.m_strLog, "");
    auto* combo = qobject_cast<QComboBox*>(pCombo->GetWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->accessibleName(), "Target");
    EXPECT_FALSE(combo->isEditable());
    // The keyboard's Down on the closed list picks the next entry.
    PressKey(combo, Qt::Key_Down);
    EXPECT_EQ(pCombo->GetCurSel(), 1);
    EXPECT_EQ(dialog.m_strLog, "pick ");
    pCombo->ResetContent();
    EXPECT_EQ(pCombo->GetCount(), 0);
}

TEST(PickControlsTest, TheListTellsItsCurrentRowAndKeepsItInView) {
    RegisterDialogTemplate(kTemplate);
    QWidget parent;
    PickDialog dialog;
    ASSERT_TRUE(dialog.Create(&parent));
    auto* pList = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(kList));
    ASSERT_NE(pList, nullptr);
    pList->InsertColumn(0, "Name");
    pList->InsertColumn(1, "Value");
    EXPECT_EQ(pList->GetSelectionMark(), -1);
    for (int i = 0; i < 30; ++i) pList->InsertItem(i, std::to_string(i).c_str());
    // The first row became current as it came.
    EXPECT_EQ(pList->GetSelectionMark(), 0);
    EXPECT_EQ(dialog.m_strLog, "row ");
    dialog.m_strLog.clear();

    EXPECT_EQ(pList->SetSelectionMark(25), 0);
    EXPECT_EQ(pList->GetSelectionMark(), 25);
    EXPECT_EQ(dialog.m_strLog, "row ");
    auto* tree = qobject_cast<QTreeWidget*>(pList->GetWidget());
    ASSERT_NE(tree, nullptr);
    parent.show();
    QApplication::processEvents();
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(tree->topLevelItem(25))));
    EXPECT_EQ(pList->SetSelectionMark(99), 25);  // no such row: the current one stays
    EXPECT_EQ(pList->GetSelectionMark(), 25);

    EXPECT_TRUE(pList->SetItemToolTip(3, "Row three"));
    EXPECT_EQ(tree->topLevelItem(3)->toolTip(0), "Row three");
    EXPECT_EQ(tree->topLevelItem(3)->toolTip(1), "Row three");
    EXPECT_FALSE(pList->SetItemToolTip(30, "none"));
    // (The last column takes the rest of the width.)
    EXPECT_TRUE(pList->SetColumnWidth(0, 40));
    EXPECT_EQ(pList->GetColumnWidth(0), 40);
    EXPECT_FALSE(pList->SetColumnWidth(2, 40));
    EXPECT_EQ(pList->GetColumnWidth(2), 0);
}
