// SPDX-License-Identifier: MIT
// The program's one application object.
#include "CAnalyzerApp.h"

CAnalyzerApp theApp;
