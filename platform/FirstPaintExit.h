// SPDX-License-Identifier: MIT
// For the start-up benchmark (bench/startup.sh): with
// ORVANE_EXIT_AFTER_FIRST_PAINT=1 the sheet closes itself once its window has
// been painted for the first time. Read once; nothing happens when unset.
#pragma once

class QWidget;

bool ExitAfterFirstPaintRequested();
// Closes pWindow (a top-level widget) as soon as its first paint is over.
void CloseAfterFirstPaint(QWidget* pWindow);
