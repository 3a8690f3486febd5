// SPDX-License-Identifier: MIT
#include "PageTestSupport.h"

#include "CMother.h"
#include "Globals.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <QPushButton>
#include <QWidget>

void PrintTo(const CRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

std::string Text(CWnd* pPage, int nID) {
    CWnd* pControl = pPage->GetDlgItem(nID);
    if (!pControl) return "(no control " + std::to_string(nID) + ")";
    CString str;
    pControl->GetWindowText(str);
    return str.str();
}

bool Lit(CWnd* pPage, int nID) {
    CWnd* pControl = pPage->GetDlgItem(nID);
    return pControl && pControl->IsWindowEnabled();
}

std::set<int> LitAmong(CWnd* pPage, const std::vector<int>& vIDs) {
    std::set<int> lit;
    for (int nID : vIDs)
        if (Lit(pPage, nID)) lit.insert(nID);
    return lit;
}

void ClickButton(CWnd* pPage, int nID) {
    static_cast<QPushButton*>(pPage->GetDlgItem(nID)->GetWidget())->click();
    ProcessEvents();
}

void ShowPage(CPropertyPage* pPage) {
    g_pSheet->SetActivePage(pPage);
    PaintNow(pPage);
}

QImage Grab(CWnd* pPage) {
    QImage image = pPage->GetWidget()->grab().toImage();
    ProcessEvents();
    return image;
}

CRect ControlRect(CWnd* pPage, int nID) {
    const QRect g = pPage->GetDlgItem(nID)->GetWidget()->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

size_t BoxesSaying(const std::string& strText) {
    size_t n = 0;
    for (const TestSeam::Box& box : Seam().boxes) n += box.strText == strText;
    return n;
}

bool IsColour(const QImage& image, int x, int y, COLORREF cr) {
    if (!image.valid(x, y)) return false;
    const QColor c = image.pixelColor(x, y);
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue())) == cr;
}
