// SPDX-License-Identifier: MIT
// The program's resources: the ids of its dialog templates and of the logo
// bitmap, and their registration with the window layer.
#pragma once

#include "ControlIds.h"
#include "DialogTemplate.h"

constexpr int IDD_PROGRAM_PAGE = 106;
constexpr int IDD_AUDIO_PAGE = 108;
constexpr int IDD_VIDEO_PAGE = 109;
constexpr int IDD_SYSTEM_PAGE = 110;
constexpr int IDD_STREAMS_PAGE = 111;
constexpr int IDD_DISC_PAGE = 112;
constexpr int IDD_RATE_PAGE = 113;
constexpr int IDB_LOGO = 134;
// The sheet's keys, and the commands of its own that they send.
constexpr int IDR_SHEET_KEYS = 140;
constexpr int ID_FILE_OPEN = 0x8001;
constexpr int ID_EDIT_COPY = 0x8002;

extern const DialogTemplate kProgramPageTemplate;
extern const DialogTemplate kAudioPageTemplate;
extern const DialogTemplate kVideoPageTemplate;
extern const DialogTemplate kSystemPageTemplate;
extern const DialogTemplate kStreamsPageTemplate;
extern const DialogTemplate kDiscPageTemplate;
extern const DialogTemplate kRatePageTemplate;

// The sheet's accelerator table (SheetKeys.cpp) and what the pages tell
// screen readers (AccessibleTexts.cpp).
void RegisterSheetKeys();
void RegisterPageAccessibleTexts();

// Registers the templates, the logo, the icon and the help page. Safe to call
// more than once.
void RegisterOrvaneResources();
