// What a window program says about its command line, in a file of its own: a console
// program that links the console's calls (morva-find) then imports no message box, and
// with it nothing of USER32.
#include <cstdio>
#include <string>

#include "platform/os/Console.h"
#include "platform/os/windows/ConsoleCodePage.h"
#include "platform/system/WinTypes.h"

namespace platform {

bool PrintForUser(const char* pszText, bool bError) {
    FILE* pStream = bError ? stderr : stdout;
    HANDLE hStandard = GetStdHandle(bError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const bool bLeadsSomewhere = hStandard != nullptr && hStandard != INVALID_HANDLE_VALUE &&
                                 GetFileType(hStandard) != FILE_TYPE_UNKNOWN;
    if (bLeadsSomewhere || (AttachConsole(ATTACH_PARENT_PROCESS) &&
                            std::freopen("CONOUT$", "w", pStream) != nullptr)) {
        // The program's texts are UTF-8: a console shows them so once switched.
        if (GetFileType(GetStdHandle(bError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) ==
            FILE_TYPE_CHAR) {
            SwitchConsoleToUtf8();
        }
        return std::fputs(pszText, pStream) >= 0 && std::fflush(pStream) == 0 &&
               std::ferror(pStream) == 0;
    }
    // The program's texts are UTF-8; a command-line argument among them reaches main in
    // the ANSI code page, and a text that is no UTF-8 then is read in that.
    UINT nCodePage = CP_UTF8;
    int nChars = MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, pszText, -1, nullptr, 0);
    if (nChars <= 0) {
        nCodePage = CP_ACP;
        nChars = MultiByteToWideChar(nCodePage, 0, pszText, -1, nullptr, 0);
    }
    std::wstring text(nChars > 0 ? static_cast<size_t>(nChars) : 1, L'\0');
    MultiByteToWideChar(nCodePage, 0, pszText, -1, text.data(), nChars);
    MessageBoxW(nullptr, text.c_str(), L"morva-finder",
                MB_OK | (bError ? MB_ICONERROR : MB_ICONINFORMATION));
    return true;
}

}  // namespace platform
