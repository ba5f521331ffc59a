// What a window program says about its command line, in a file of its own: a console
// program that links the console's calls (morva-find) then imports no message box, and
// with it nothing of USER32.
#include <cstdio>
#include <string>

#include "platform/os/Console.h"
#include "platform/system/WinTypes.h"

namespace platform {

bool PrintForUser(const char* pszText, bool bError) {
    FILE* pStream = bError ? stderr : stdout;
    HANDLE hStandard = GetStdHandle(bError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const bool bLeadsSomewhere = hStandard != nullptr && hStandard != INVALID_HANDLE_VALUE &&
                                 GetFileType(hStandard) != FILE_TYPE_UNKNOWN;
    if (bLeadsSomewhere || (AttachConsole(ATTACH_PARENT_PROCESS) &&
                            std::freopen("CONOUT$", "w", pStream) != nullptr)) {
        return std::fputs(pszText, pStream) >= 0 && std::fflush(pStream) == 0 &&
               std::ferror(pStream) == 0;
    }
    // The text may hold a command-line argument, which reaches main in the ANSI code
    // page: converted from it here, as the wide call wants.
    const int nChars = MultiByteToWideChar(CP_ACP, 0, pszText, -1, nullptr, 0);
    std::wstring text(nChars > 0 ? static_cast<size_t>(nChars) : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, pszText, -1, text.data(), nChars);
    MessageBoxW(nullptr, text.c_str(), L"morva-finder",
                MB_OK | (bError ? MB_ICONERROR : MB_ICONINFORMATION));
    return true;
}

}  // namespace platform
