/*
 * Converts Windows-1252 text to UTF-16 for the wide window calls, so the result does not depend on
 * the system's ANSI code page; null counts as empty text.
 */
#include "platform/ui/WindowText.h"

#include "platform/text/Cp1252.h"

namespace platform {

BOOL SetWindowText1252(HWND hWnd, const char* pszText) {
    const std::u16string text = Cp1252ToUtf16(pszText != nullptr ? pszText : "");
    return SetWindowTextW(hWnd, reinterpret_cast<const wchar_t*>(text.c_str()));
}

int AddListBoxLine1252(HWND hList, const char* pszText) {
    const std::u16string text = Cp1252ToUtf16(pszText != nullptr ? pszText : "");
    return static_cast<int>(
        SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

}  // namespace platform
