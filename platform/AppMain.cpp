// SPDX-License-Identifier: MIT
// The program's entry point; the application object is the program's own
// global CWinApp.
#include "CWinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
