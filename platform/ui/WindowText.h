// Text of the program (Windows-1252) into windows. On Windows the wide calls take it,
// converted: the ANSI calls would read it in the system's code page, which on a Cyrillic,
// Greek or East-Asian Windows, or one set to UTF-8, is not Windows-1252.
#pragma once

#include "platform/ui/WindowCalls.h"

namespace platform {

// SetWindowTextA for Windows-1252 text.
BOOL SetWindowText1252(HWND hWnd, const char* pszText);
// LB_ADDSTRING for Windows-1252 text: the new line's index, or LB_ERR.
int AddListBoxLine1252(HWND hList, const char* pszText);

}  // namespace platform
