// SPDX-License-Identifier: MIT
// The device context of a paint handler. It paints only while its window is
// in the middle of a paint (Qt allows painting nowhere else); constructed at
// other times it measures but draws nothing.
#pragma once

#include "CDC.h"

#include <memory>

class CWnd;
class QWidget;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    void DescribeArea(LPCRECT lpRect, LPCTSTR lpszName, LPCTSTR lpszDescription) override;

private:
    std::unique_ptr<QPainter> m_painter;
    QWidget* m_pWidget = nullptr;
};
