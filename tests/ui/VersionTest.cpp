// SPDX-License-Identifier: MIT
// The version set in the build shows on the Program page and the help page
// alike (orvane-info --version is checked with the tool's options).
#include "Version.h"
#include "Resources.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

TEST(VersionTest, ProgramPageAndHelpPageShowTheBuildsVersion) {
    const std::string strLine = std::string("Orvane version ") + ORVANE_VERSION;
    int nLines = 0;
    for (const DialogControl& c : kProgramPageTemplate.controls)
        if (std::string(c.pszText).rfind("Orvane version", 0) == 0) {
            EXPECT_EQ(c.pszText, strLine);
            ++nLines;
        }
    EXPECT_EQ(nLines, 1);

    RegisterOrvaneResources();
    QFile help(":/orvane/help.html");
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QByteArray html = help.readAll();
    EXPECT_TRUE(html.contains(("<b>" + strLine + "</b>").c_str()));
    EXPECT_FALSE(html.contains("@"));  // nothing left unsubstituted
}
