// Helpers of the page tests: the texts and lit indicators of a page's
// controls, clicking a page's button, the page as painted, and small MPEG
// files built byte by byte.
#pragma once

#include "CRect.h"
#include "PlatformTypes.h"

#include <QImage>

#include <ostream>
#include <set>
#include <string>
#include <vector>

class CPropertyPage;
class CWnd;

void PrintTo(const CRect& r, std::ostream* os);

// The text of control nID of the page.
std::string Text(CWnd* pPage, int nID);
bool Lit(CWnd* pPage, int nID);
// The ids among vIDs whose controls are enabled.
std::set<int> LitAmong(CWnd* pPage, const std::vector<int>& vIDs);
// Clicks push button nID of the page, as the user does.
void ClickButton(CWnd* pPage, int nID);
// Makes the page the sheet's active page and paints it.
void ShowPage(CPropertyPage* pPage);
// The page as it paints itself now (its paint handler runs).
QImage Grab(CWnd* pPage);
// Control nID's rectangle in the page's coordinates.
CRect ControlRect(CWnd* pPage, int nID);
// The number of message boxes with this text so far.
size_t BoxesSaying(const std::string& strText);

bool IsColour(const QImage& image, int x, int y, COLORREF cr);

// Bytes from a string of hex pairs: "FF FB 90 44".
std::string Bytes(const std::string& strHex);

// A system stream: a 12-byte pack header, then the system header whose eight
// bytes at offsets 16 to 23 are given.
std::string SystemStart(int nHeaderLengthLow, int nRateBound, int nByte21, int nByte22);
// A system stream packet with the single no-time-stamp byte and the data.
std::string Packet(int nStreamId, const std::string& strData);
// A video sequence header with its eight bytes, then a start code that is no
// user data.
std::string SequenceHeader(const std::string& strHex);
