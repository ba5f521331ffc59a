#include "platform/os/NamedFileOpen.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/system/windows/LateLoad.h"

namespace platform {
namespace {

// The wide form of the argument: the one of the wide command line whose ANSI form it
// is; the narrow one itself, widened, when none is.
std::wstring WideArgument(const char* pszArgument) {
    using CommandLineToArgvCall = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    static const auto pfnCommandLineToArgv =
        LateLoad<CommandLineToArgvCall>(L"shell32.dll", "CommandLineToArgvW");
    int nArguments = 0;
    LPWSTR* ppArguments = pfnCommandLineToArgv != nullptr
                              ? pfnCommandLineToArgv(::GetCommandLineW(), &nArguments)
                              : nullptr;
    std::wstring wide;
    for (int i = 0; ppArguments != nullptr && i < nArguments && wide.empty(); ++i) {
        const int nNarrow =
            ::WideCharToMultiByte(CP_ACP, 0, ppArguments[i], -1, nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<size_t>(nNarrow > 0 ? nNarrow : 1), '\0');
        ::WideCharToMultiByte(CP_ACP, 0, ppArguments[i], -1, narrow.data(), nNarrow, nullptr,
                              nullptr);
        if (std::strcmp(narrow.c_str(), pszArgument) == 0) {
            wide = ppArguments[i];
        }
    }
    ::LocalFree(ppArguments);
    if (wide.empty()) {
        const int nWide = ::MultiByteToWideChar(CP_ACP, 0, pszArgument, -1, nullptr, 0);
        wide.resize(static_cast<size_t>(nWide > 0 ? nWide : 1));
        ::MultiByteToWideChar(CP_ACP, 0, pszArgument, -1, wide.data(), nWide);
        wide.resize(std::wcslen(wide.c_str()));
    }
    return wide;
}

}  // namespace

FILE* OpenNamedFile(const char* pszArgument, std::string& reason) {
    const std::wstring path = WideArgument(pszArgument);
    if (const DWORD dwAttributes = ::GetFileAttributesW(path.c_str());
        dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "Is a directory";  // Windows opens no folder: say it as Linux does
        return nullptr;
    }
    FILE* pFile = ::_wfopen(path.c_str(), L"rb");
    if (pFile == nullptr) {
        reason = std::strerror(errno);
    }
    return pFile;
}

}  // namespace platform
