// SPDX-License-Identifier: MIT
#include "Resources.h"

#include "ResourceTable.h"

#include <QtGlobal>

// Outside any namespace, as Qt's resource initialiser must be.
static void InitQtResources() {
    Q_INIT_RESOURCE(orvane);
    Q_INIT_RESOURCE(help);
}

void RegisterOrvaneResources() {
    InitQtResources();
    RegisterDialogTemplate(kProgramPageTemplate);
    RegisterDialogTemplate(kAudioPageTemplate);
    RegisterDialogTemplate(kVideoPageTemplate);
    RegisterDialogTemplate(kSystemPageTemplate);
    RegisterDialogTemplate(kStreamsPageTemplate);
    RegisterDialogTemplate(kDiscPageTemplate);
    RegisterDialogTemplate(kRatePageTemplate);
    RegisterSheetKeys();
    RegisterPageAccessibleTexts();
    RegisterBitmap(IDB_LOGO, ":/orvane/logo134.bmp", "Orvane, MPEG properties viewer");
    SetApplicationIcon(":/orvane/icons/48x48/orvane.png");
    SetHelpPage("qrc:/orvane/help.html");
}
