// SPDX-License-Identifier: MIT
// The sheet's keys, as a Linux desktop user expects them beside the
// templates' mnemonics: F1 is Help, Ctrl+Q and Ctrl+W close like Cancel,
// Ctrl+O is Open... from any page, Ctrl+C copies the open file's report.
#include "Resources.h"

#include "Accelerators.h"
#include "WindowStyles.h"

void RegisterSheetKeys() {
    RegisterAcceleratorTable(IDR_SHEET_KEYS, {
                                                 {"F1", ID_HELP},
                                                 {"Ctrl+Q", IDCANCEL},
                                                 {"Ctrl+W", IDCANCEL},
                                                 {"Ctrl+O", ID_FILE_OPEN},
                                                 {"Ctrl+C", ID_EDIT_COPY},
                                             });
}
