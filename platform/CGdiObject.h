// SPDX-License-Identifier: MIT
// Base of the drawing objects a device context can select.
#pragma once

#include "CObject.h"
#include "PlatformTypes.h"

class CGdiObject : public CObject {
public:
    // Releases what the object holds; it may be created again.
    virtual BOOL DeleteObject() = 0;
};
