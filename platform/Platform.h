// SPDX-License-Identifier: MIT
// Everything the application and its pages use of the window layer.
#pragma once

#include "CBrush.h"
#include "CDataExchange.h"
#include "CDC.h"
#include "CDialog.h"
#include "CFileDialog.h"
#include "CFont.h"
#include "CPaintDC.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "CRect.h"
#include "CString.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "DropFiles.h"
#include "MessageMap.h"
#include "Messages.h"
#include "PlatformTypes.h"
#include "ShellExecute.h"
#include "WindowStyles.h"
