// SPDX-License-Identifier: MIT
// Paints where the window system of the program's design sends them and Qt
// does not. There a window is painted again whenever part of it is
// uncovered or it is activated again; Qt puts the picture back from its
// backing store and the paint handlers never run. These calls mark the
// whole window for painting at those moments instead.
#pragma once

class QWidget;

// From now on the top-level window is painted anew when the window system
// exposes part of it (another window stopped covering it, it was restored)
// and when it is activated again.
void RepaintWhenUncovered(QWidget* pWindow);

// A box, dialog or window of ours over pWidget's window has just gone away:
// the window is painted anew. Null does nothing.
void RepaintUncovered(QWidget* pWidget);
