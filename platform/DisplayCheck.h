// SPDX-License-Identifier: MIT
// Whether Qt will find a display, asked before the Qt application exists:
// Qt itself aborts (exit 134) when its platform plugin finds none.
#pragma once

// False when the platform named in QT_QPA_PLATFORM (Qt's own choice when
// unset: Wayland in a Wayland session with Qt's Wayland plugin, else X)
// has nothing to show a window on. Platforms without a display of their
// own (offscreen, minimal, vnc) always pass.
bool CanOpenAWindow();
// Whether the check found the X display Qt is to connect to (and holds a
// connection to it until EndDisplayCheck).
bool DisplayCheckChoseX();
// Once the Qt application exists: lets go of what the check holds.
void EndDisplayCheck();
