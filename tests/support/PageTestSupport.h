// SPDX-License-Identifier: MIT
// Helpers of the page tests: the texts and lit indicators of a page's
// controls, clicking a page's button, the page as painted; the MPEG bytes
// the page tests build come from StreamBytes.h.
#pragma once

#include "CRect.h"
#include "PlatformTypes.h"
#include "StreamBytes.h"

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
