// SPDX-License-Identifier: MIT
// Helpers of the sheet tests: running the program's InitInstance with a
// command line, painting, dropping and temporary files.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CWnd;
class QWidget;

// Runs InitInstance with the command-line tail; whileOpen runs once the
// sheet's modal loop is up, after which the sheet is closed with Cancel.
void RunProgram(const std::string& strTail, const std::function<void()>& whileOpen);

// Resets the program's globals and the seam, as at start.
void ResetProgramState();

// Paints the window now (its paint handler runs) and lets queued work run.
void PaintNow(CWnd* pWnd);
void ProcessEvents();

// A drag of the files entering the widget, then the drop.
void DropOnto(QWidget* pTarget, const std::vector<std::string>& files);

// The tab captions of the running sheet, in order.
std::vector<std::string> TabCaptions();
std::string ActiveTabCaption();

// A file in a fresh temporary directory that lives as long as the test binary.
std::string WriteTempFile(const std::string& strName, const std::string& strBytes);
std::string TempDir();
std::string Fixture(const std::string& strName);
