// InitCommonControlsEx in the stand-in: its controls are there without registration, so
// the call only checks its argument, as Windows does.
#pragma once

#include "platform/system/WinTypes.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

inline BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* pInit) {
    return pInit != nullptr && pInit->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
