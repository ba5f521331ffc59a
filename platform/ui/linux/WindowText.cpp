#include "platform/ui/WindowText.h"

#include "platform/ui/WinMessages.h"

namespace platform {

// The stand-in's windows keep the program's Windows-1252 text as it is.
BOOL SetWindowText1252(HWND hWnd, const char* pszText) {
    return SetWindowTextA(hWnd, pszText);
}

int AddListBoxLine1252(HWND hList, const char* pszText) {
    return static_cast<int>(
        SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText)));
}

}  // namespace platform
