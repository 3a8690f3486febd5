// SPDX-License-Identifier: MIT
// A solid brush.
#pragma once

#include "CGdiObject.h"

#include <QColor>

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL DeleteObject() override;
    bool IsCreated() const { return m_bCreated; }
    COLORREF GetColor() const { return m_crColor; }

private:
    COLORREF m_crColor = 0;
    bool m_bCreated = false;
};
