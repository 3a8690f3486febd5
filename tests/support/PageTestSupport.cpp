#include "PageTestSupport.h"

#include "CMother.h"
#include "Globals.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <QPushButton>
#include <QWidget>

#include <sstream>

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

std::string Bytes(const std::string& strHex) {
    std::string out;
    std::stringstream ss(strHex);
    std::string strByte;
    while (ss >> strByte) out += char(std::stoi(strByte, nullptr, 16));
    return out;
}

std::string SystemStart(int nHeaderLengthLow, int nRateBound, int nByte21, int nByte22) {
    std::string s = Bytes("00 00 01 BA 21 00 01 00 01 80 1B 91  00 00 01 BB");
    const int h[8] = {0x00, nHeaderLengthLow, 0x80 | (nRateBound >> 15), (nRateBound >> 7) & 0xFF,
                      ((nRateBound & 0x7F) << 1) | 1, nByte21, nByte22, 0xFF};
    for (int b : h) s += char(b);
    return s;
}

std::string Packet(int nStreamId, const std::string& strData) {
    const size_t nLength = strData.size() + 1;
    std::string s = Bytes("00 00 01");
    s += char(nStreamId);
    s += char(nLength >> 8);
    s += char(nLength & 0xFF);
    s += '\x0F';
    return s + strData;
}

std::string SequenceHeader(const std::string& strHex) {
    return Bytes("00 00 01 B3 " + strHex + " 00 00 01 B8") + std::string(16, '\0');
}
