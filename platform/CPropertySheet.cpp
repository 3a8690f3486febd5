// SPDX-License-Identifier: MIT
#include "CPropertySheet.h"

#include "Accelerators.h"
#include "CFont.h"
#include "CWinApp.h"
#if ORVANE_FIRST_PAINT_EXIT
#include "FirstPaintExit.h"
#endif
#include "UncoverPaints.h"
#include "WindowWidget.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Marks a change of tabs made by the sheet itself.
struct Busy {
    explicit Busy(int& n) : m_n(n) { ++m_n; }
    ~Busy() { --m_n; }
    int& m_n;
};
}  // namespace

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption), m_pParentWnd(pParentWnd), m_nStartPage(int(iSelectPage)) {
    CWinApp* pApp = AfxGetApp();
    m_bHasHelp = pApp && pApp->HasCommandHandler(ID_HELP);
}

// The pages belong to their owner; their windows went with DoModal's end.
CPropertySheet::~CPropertySheet() = default;

const MessageMap& CPropertySheet::GetThisMessageMap() {
    static const MessageMap map(&CWnd::GetThisMessageMap(), {});
    return map;
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[size_t(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const { return m_bDisplayed ? m_nActive : m_nStartPage; }

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    m_pages.push_back(pPage);
    if (m_bDisplayed) ShowTab(pPage, GetPageCount() - 1);
}

void CPropertySheet::ShowTab(CPropertyPage* pPage, int nIndex) {
    Busy busy(m_nBusy);
    QSignalBlocker block(m_pTabs);
    // The area may be wider than the page when the button row is: it is
    // grey all over, as the pages' bitmaps and frames expect.
    auto* area = new QWidget;
    area->setMinimumSize(pPage->GetTemplateSize());
    area->setAutoFillBackground(true);
    area->setBackgroundRole(QPalette::Window);
    pPage->m_pTabArea = area;
    m_pTabs->insertTab(nIndex, area, pPage->GetCaption().ToQString());
    // The tab widget may have picked a current tab of its own; ours stays.
    if (m_nActive >= 0) m_pTabs->setCurrentIndex(m_nActive);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    int n = GetPageIndex(pPage);
    if (n >= 0) RemovePage(n);
}

void CPropertySheet::RemovePage(int nPage) {
    CPropertyPage* pPage = GetPage(nPage);
    if (!pPage) return;
    if (!m_bDisplayed) {
        m_pages.erase(m_pages.begin() + nPage);
        if (m_nStartPage > nPage || m_nStartPage >= GetPageCount()) m_nStartPage = std::max(m_nStartPage - 1, 0);
        return;
    }
    bool bWasActive = nPage == m_nActive;
    DestroyPageWindow(pPage);
    {
        Busy busy(m_nBusy);
        QSignalBlocker block(m_pTabs);
        QWidget* area = m_pTabs->widget(nPage);
        m_pTabs->removeTab(nPage);
        delete area;
        pPage->m_pTabArea = nullptr;
    }
    m_pages.erase(m_pages.begin() + nPage);
    if (bWasActive) {
        // The page before takes over; the Program page is always there.
        m_nActive = -1;
        if (!m_pages.empty()) Activate(std::max(nPage - 1, 0));
    } else if (m_nActive > nPage) {
        --m_nActive;
    }
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) {
    int n = GetPageIndex(pPage);
    return n >= 0 ? SetActivePage(n) : FALSE;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!m_bDisplayed) m_nStartPage = nPage;
    else Activate(nPage);
    return TRUE;
}

void CPropertySheet::Activate(int nPage) {
    if (nPage == m_nActive) return;
    if (CPropertyPage* pOld = GetPage(m_nActive); pOld && pOld->GetWidget()) pOld->OnKillActive();
    m_nActive = nPage;
    {
        Busy busy(m_nBusy);
        QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(nPage);
    }
    CPropertyPage* pPage = m_pages[size_t(nPage)];
    pPage->ForgetPaintReports();
    if (!pPage->GetWidget()) {
        pPage->m_bFirstSetActive = true;
        // The creation handler may add pages; their tabs follow at once.
        if (pPage->CreateFromTemplate(pPage->m_pTabArea)) pPage->GetWidget()->show();
        else return;
    }
    OrderFocusChain();
    pPage->OnSetActive();
}

// Tab goes from the tab row through the shown page's controls in template
// order, then to OK, Cancel, Apply and Help, whichever page is shown (the
// buttons are made before any page, so Qt's own order would put them first).
void CPropertySheet::OrderFocusChain() {
    CPropertyPage* pPage = GetPage(m_nActive);
    if (!m_pTabs || !pPage || !pPage->GetWidget()) return;
    QWidget* pPrevious = m_pTabs->tabBar();
    auto follow = [&pPrevious](QWidget* w) {
        if (!(w->focusPolicy() & Qt::TabFocus)) return;
        QWidget::setTabOrder(pPrevious, w);
        pPrevious = w;
    };
    for (QWidget* w : pPage->ControlWidgets()) follow(w);
    for (QWidget* w : m_buttons) follow(w);
}

void CPropertySheet::DestroyPageWindow(CPropertyPage* pPage) {
    pPage->DestroyDialogWindow();
    pPage->m_bFirstSetActive = true;
}

BOOL CPropertySheet::OnInitDialog() {
    m_bDisplayed = true;
    for (int i = 0; i < GetPageCount(); ++i) ShowTab(m_pages[size_t(i)], i);
    if (!m_pages.empty()) Activate(std::clamp(m_nStartPage, 0, GetPageCount() - 1));
    return TRUE;
}

// The page font: that of the first page's template, so that tabs, buttons
// and pages are all in one font.
QFont CPropertySheet::SheetFont() const {
    const DialogTemplate* t = m_pages.empty() ? nullptr : m_pages.front()->GetTemplate();
    return t ? CFont::DialogFont(t->pszFaceName, t->nPointSize) : CFont::DialogFont("MS Sans Serif", 8);
}

void CPropertySheet::LoadAccelTable(int nID) {
    QWidget* w = GetWidget();
    if (!w) return;
    for (const AcceleratorKey& key : FindAcceleratorTable(nID)) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(key.pszKeys)), w);
        int nCommand = key.nID;
        QObject::connect(shortcut, &QShortcut::activated, w,
                         [this, nCommand] { SendMessage(WM_COMMAND, MakeCommandParam(nCommand, 0)); });
    }
}

void CPropertySheet::MoveTab(int nStep) {
    int nCount = GetPageCount();
    if (!m_pTabs || nCount < 2) return;
    // Round the ends, as Ctrl+Tab does.
    m_pTabs->setCurrentIndex((m_pTabs->currentIndex() + nStep + nCount) % nCount);
}

INT_PTR CPropertySheet::DoModal() {
    QWidget* pParent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    auto* dialog = new WindowWidget<QDialog>(this, pParent);
    // An ordinary top-level window that the window manager can minimise; the
    // sheet runs its own loop rather than blocking other windows of the
    // program (the help window stays usable beside it).
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(m_strCaption.ToQString());
    dialog->setFont(SheetFont());
    AttachWidget(dialog, 0);

    auto* layout = new QVBoxLayout(dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pTabs = new QTabWidget(dialog);
    m_pTabs->setUsesScrollButtons(true);
    // The arrows that scroll a row of more tabs than fit are for the mouse:
    // the keyboard moves between tabs with the arrows or Ctrl+Tab, and Tab
    // goes from the buttons back to the tab row.
    for (QAbstractButton* pArrow : m_pTabs->tabBar()->findChildren<QAbstractButton*>())
        pArrow->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_pTabs);
    QObject::connect(m_pTabs, &QTabWidget::currentChanged, dialog, [this](int n) {
        if (!m_nBusy && n >= 0) Activate(n);
    });
    // Ctrl+Tab and Ctrl+PageDown, Ctrl+Shift+Tab and Ctrl+PageUp move
    // between tabs whatever control has the focus (the tab widget alone
    // would see them only while the focus is inside it).
    const struct {
        QKeyCombination keys;
        int nStep;
    } kTabKeys[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                    {Qt::CTRL | Qt::Key_PageDown, 1},
                    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                    {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                    {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& k : kTabKeys) {
        int nStep = k.nStep;
        QObject::connect(new QShortcut(QKeySequence(k.keys), dialog), &QShortcut::activated, dialog,
                         [this, nStep] { MoveTab(nStep); });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    struct {
        int nID;
        const char* pszText;
    } kButtons[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_APPLY_NOW, "&Apply"}, {ID_HELP, "Help"}};
    for (const auto& b : kButtons) {
        if (b.nID == ID_HELP && !m_bHasHelp) continue;
        auto* button = new QPushButton(QString::fromUtf8(b.pszText), dialog);
        // Return on a focused button presses it; elsewhere it presses OK.
        button->setAutoDefault(true);
        if (b.nID == IDOK) button->setDefault(true);
        if (b.nID == ID_APPLY_NOW) button->setEnabled(false);
        int nID = b.nID;
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [this, nID] { SendMessage(WM_COMMAND, MakeCommandParam(nID, BN_CLICKED)); });
        auto control = std::make_unique<CWnd>();
        control->AttachWidget(button, b.nID);
        AddControl(std::move(control));
        buttons->addWidget(button);
        m_buttons.push_back(button);
    }
    layout->addLayout(buttons);

    OnInitDialog();
    RepaintWhenUncovered(dialog);
#if ORVANE_FIRST_PAINT_EXIT
    if (ExitAfterFirstPaintRequested()) CloseAfterFirstPaint(dialog);  // the start-up benchmark
#endif
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, [&loop](int n) { loop.exit(n); });
    dialog->show();
    int nResult = loop.exec();

    for (CPropertyPage* p : m_pages) DestroyPageWindow(p);
    m_bDisplayed = false;
    m_nStartPage = std::max(m_nActive, 0);
    m_nActive = -1;
    SendMessage(WM_DESTROY);
    dialog->Disown();
    m_pTabs = nullptr;
    m_buttons.clear();
    for (CPropertyPage* p : m_pages) p->m_pTabArea = nullptr;
    DeleteWidget();
    return nResult == IDOK ? IDOK : IDCANCEL;
}

void CPropertySheet::EndDialog(int nResult) {
    if (auto* dialog = qobject_cast<QDialog*>(GetWidget())) dialog->done(nResult);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A click, or a key of the accelerator table (code 0 as well).
    if (message == WM_COMMAND && CommandCode(wParam) == BN_CLICKED) {
        switch (CommandId(wParam)) {
        case IDOK: EndDialog(IDOK); return 0;
        case IDCANCEL: EndDialog(IDCANCEL); return 0;
        case ID_HELP:
            // Help goes on to the application's handler.
            if (CWinApp* pApp = AfxGetApp()) pApp->OnCmdMsg(ID_HELP);
            return 0;
        default: break;
        }
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
