// SPDX-License-Identifier: MIT
// The tests run on the real widgets on Qt's offscreen platform, with the
// modal seam answered by the test.
#include "Resources.h"
#include "TestSeam.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

namespace {
TestSeam* g_pTestSeam = nullptr;
}

TestSeam& Seam() { return *g_pTestSeam; }

int main(int argc, char** argv) {
    // Test discovery runs this binary without the tests' environment.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    RegisterOrvaneResources();
    TestSeam seam;
    g_pTestSeam = &seam;
    SetModalSeam(&seam);
    int nResult = RUN_ALL_TESTS();
    SetModalSeam(nullptr);
    return nResult;
}
