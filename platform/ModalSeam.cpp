// SPDX-License-Identifier: MIT
#include "ModalSeam.h"

#include "QtModalSeam.h"

namespace {
ModalSeam* g_pInstalledSeam = nullptr;
}

ModalSeam& GetModalSeam() {
    static QtModalSeam desktop;
    return g_pInstalledSeam ? *g_pInstalledSeam : desktop;
}

ModalSeam* SetModalSeam(ModalSeam* pSeam) {
    ModalSeam* pOld = g_pInstalledSeam;
    g_pInstalledSeam = pSeam;
    return pOld;
}
