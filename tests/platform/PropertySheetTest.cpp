// SPDX-License-Identifier: MIT
// The sheet and page lifecycle the program relies on, with pages of the
// test's own: listing before the window exists, lazy window creation,
// re-entrant adding, data exchange on leaving and coming back, removal, a
// creation handler that refuses, the buttons, and message boxes from paints.
#include "Platform.h"
#include "ResourceTable.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

constexpr int kTestTemplate = 900;
constexpr DialogControl kControls[] = {
    {ControlClass::Edit, 10, "template", 5, 5, 60, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP},
    {ControlClass::Button, 11, "Go", 5, 30, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};
const DialogTemplate kTemplate = {
    kTestTemplate, "Test", 210,      154, WS_CHILD | WS_CAPTION | DS_SETFONT, "MS Sans Serif", 8, false, 0,
    false,         1,      kControls};

std::string g_log;

class TestPage : public CPropertyPage {
public:
    explicit TestPage(std::string name) : CPropertyPage(kTestTemplate), m_strName(std::move(name)) {}

    static const MessageMap& GetThisMessageMap() {
        static const MessageMap map(&CPropertyPage::GetThisMessageMap(),
                                    {
                                        MapMessage(WM_CREATE, &TestPage::OnCreate),
                                        MapMessage(WM_DESTROY, &TestPage::OnDestroy),
                                        MapMessage(WM_PAINT, &TestPage::OnPaint),
                                        MapCommand(11, &TestPage::OnGo),
                                    });
        return map;
    }
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }

    BOOL OnInitDialog() override {
        g_log += m_strName + ".init ";
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, m_strText); }

    int OnCreate(LPCREATESTRUCT) {
        if (Default() == -1) return -1;
        g_log += m_strName + ".create ";
        // The controls come after the creation handler.
        if (GetDlgItem(10)) g_log += "(controls already there) ";
        if (onCreate) onCreate();
        return m_nCreateResult;
    }
    void OnDestroy() {
        g_log += m_strName + ".destroy ";
        CWnd::OnDestroy();
    }
    void OnPaint() {
        CPaintDC dc(this);
        if (!m_strPaintReport.empty()) AfxMessageBox(m_strPaintReport.c_str());
    }
    void OnGo() { g_log += m_strName + ".go "; }

    std::string m_strName;
    CString m_strText = "member";
    int m_nCreateResult = 0;
    std::string m_strPaintReport;
    std::function<void()> onCreate;
};

class HelpApp : public CWinApp {
public:
    HelpApp() : CWinApp("helpapp") {}
    static const MessageMap& GetThisMessageMap() {
        static const MessageMap map(&CWinApp::GetThisMessageMap(), {MapCommand(ID_HELP, &CWinApp::OnHelp)});
        return map;
    }
    const MessageMap* GetMessageMap() const override { return &GetThisMessageMap(); }
};

// Runs the sheet; whileOpen runs inside its modal loop, then Cancel.
INT_PTR RunSheet(CPropertySheet& sheet, const std::function<void()>& whileOpen) {
    QTimer::singleShot(0, qApp, [&] {
        whileOpen();
        sheet.EndDialog(IDCANCEL);
    });
    return sheet.DoModal();
}

QString TextOf(CWnd* pWnd) {
    CString s;
    pWnd->GetWindowText(s);
    return s.ToQString();
}

class PropertySheetTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterDialogTemplate(kTemplate);
        g_log.clear();
        Seam().Reset();
    }
};

}  // namespace

TEST_F(PropertySheetTest, BeforeTheWindowAddOnlyListsAndActivateOnlyPicksTheStartPage) {
    TestPage a("a"), b("b");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.SetActivePage(&b);
    EXPECT_EQ(g_log, "");
    EXPECT_EQ(a.GetWidget(), nullptr);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    RunSheet(sheet, [&] {
        // Only the start page has a window; the other is made when shown.
        EXPECT_EQ(g_log, "b.create b.init ");
        EXPECT_EQ(a.GetWidget(), nullptr);
        EXPECT_EQ(sheet.GetTabWidget()->currentIndex(), 1);
        EXPECT_EQ(sheet.GetWidget()->windowTitle(), "Sheet");
        sheet.GetTabWidget()->setCurrentIndex(0);  // the user picks the tab
        EXPECT_NE(a.GetWidget(), nullptr);
    });
    EXPECT_EQ(g_log, "b.create b.init a.create a.init a.destroy b.destroy ");
    EXPECT_EQ(a.GetWidget(), nullptr);
}

TEST_F(PropertySheetTest, AddingFromACreationHandlerShowsTheTabsAtOnce) {
    TestPage first("first"), second("second"), third("third");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.SetActivePage(0);
    first.onCreate = [&] {
        sheet.AddPage(&second);
        sheet.AddPage(&third);
        EXPECT_EQ(sheet.GetTabWidget()->count(), 3);
    };
    RunSheet(sheet, [&] {
        EXPECT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetTabWidget()->currentIndex(), 0);
        // The added pages have no window until they are shown.
        EXPECT_EQ(second.GetWidget(), nullptr);
        EXPECT_EQ(g_log, "first.create first.init ");
        EXPECT_TRUE(sheet.SetActivePage(&third));
        EXPECT_NE(third.GetWidget(), nullptr);
        EXPECT_EQ(sheet.GetTabWidget()->currentIndex(), 2);
    });
}

TEST_F(PropertySheetTest, LeavingCopiesControlsToMembersAndComingBackMembersToControls) {
    TestPage a("a"), b("b");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    RunSheet(sheet, [&] {
        // OnInitDialog put the member into the control.
        EXPECT_EQ(TextOf(a.GetDlgItem(10)), "member");
        a.GetDlgItem(10)->SetWindowText("typed");
        sheet.SetActivePage(&b);
        EXPECT_EQ(a.m_strText, "typed");
        a.m_strText = "changed";
        sheet.SetActivePage(&a);
        EXPECT_EQ(TextOf(a.GetDlgItem(10)), "changed");
    });
}

TEST_F(PropertySheetTest, RemovingDestroysTheWindowAndAddingAgainMakesANewOne) {
    TestPage a("a"), b("b");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.SetActivePage(&b);
    RunSheet(sheet, [&] {
        g_log.clear();
        sheet.RemovePage(&b);
        // The active page went: the one before it takes over, and gets its
        // window now.
        EXPECT_EQ(g_log, "b.destroy a.create a.init ");
        EXPECT_EQ(b.GetWidget(), nullptr);
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetActivePage(), &a);
        EXPECT_EQ(sheet.GetTabWidget()->count(), 1);
        sheet.AddPage(&b);
        sheet.SetActivePage(&b);
        EXPECT_EQ(g_log, "b.destroy a.create a.init b.create b.init ");
        EXPECT_EQ(TextOf(b.GetDlgItem(10)), "member");
    });
}

TEST_F(PropertySheetTest, ACreationHandlerReturningMinusOneStopsTheWindow) {
    TestPage a("a"), refused("refused");
    refused.m_nCreateResult = -1;
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&a);
    sheet.AddPage(&refused);
    RunSheet(sheet, [&] {
        sheet.SetActivePage(&refused);
        EXPECT_EQ(refused.GetWidget(), nullptr);
        EXPECT_EQ(g_log, "a.create a.init refused.create refused.destroy ");
        EXPECT_EQ(sheet.GetTabWidget()->count(), 2);
    });
}

TEST_F(PropertySheetTest, ButtonsAreOkCancelApplyHelpWithApplyDisabled) {
    HelpApp app;
    TestPage a("a");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&a);
    RunSheet(sheet, [&] {
        QList<QPushButton*> buttons = sheet.GetWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(buttons.size(), 4);
        std::sort(buttons.begin(), buttons.end(), [](auto* l, auto* r) { return l->x() < r->x(); });
        EXPECT_EQ(buttons[0]->text(), "OK");
        EXPECT_EQ(buttons[1]->text(), "Cancel");
        EXPECT_EQ(buttons[2]->text(), "&Apply");
        EXPECT_EQ(buttons[3]->text(), "Help");
        EXPECT_FALSE(buttons[2]->isEnabled());
        // All four stand under the tabs.
        EXPECT_GT(buttons[0]->y(), sheet.GetTabWidget()->geometry().bottom());
        buttons[3]->click();
        ASSERT_EQ(Seam().helpOwners.size(), 1u);
        // A page's button reaches the page's map.
        static_cast<QPushButton*>(a.GetDlgItem(11)->GetWidget())->click();
        EXPECT_NE(g_log.find("a.go"), std::string::npos);
    });
}

TEST_F(PropertySheetTest, WithoutAHelpHandlerThereIsNoHelpButtonAndOkEndsTheSheet) {
    TestPage a("a");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&a);
    QTimer::singleShot(0, qApp, [&] {
        EXPECT_EQ(sheet.GetWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size(), 3);
        static_cast<QPushButton*>(sheet.GetDlgItem(IDOK)->GetWidget())->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, AMessageBoxFromAPaintIsShownAfterThePaintAndOnce) {
    HelpApp app;
    TestPage a("a"), b("b");
    a.m_strPaintReport = "bad header";
    CPropertySheet sheet("Sheet");
    app.m_pMainWnd = &sheet;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    RunSheet(sheet, [&] {
        Seam().onBox = [&](const TestSeam::Box&) { EXPECT_EQ(CWnd::GetPaintingWindow(), nullptr); };
        a.UpdateWindow();
        EXPECT_TRUE(Seam().boxes.empty());  // not inside the paint
        ProcessEvents();
        ASSERT_EQ(Seam().boxes.size(), 1u);
        EXPECT_EQ(Seam().boxes[0].strText, "bad header");
        EXPECT_EQ(Seam().boxes[0].strCaption, "helpapp");
        EXPECT_EQ(Seam().boxes[0].pOwner, &sheet);
        // The repaint after the box closes does not raise it again...
        PaintNow(&a);
        PaintNow(&a);
        EXPECT_EQ(Seam().boxes.size(), 1u);
        // ...but showing the page again does.
        sheet.SetActivePage(&b);
        sheet.SetActivePage(&a);
        PaintNow(&a);
        EXPECT_EQ(Seam().boxes.size(), 2u);
    });
    app.m_pMainWnd = nullptr;
}
