#include "platform/os/NamedFile.h"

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

bool ReadNamedFile(const char* pszArgument, std::string& bytes, std::string& reason) {
    const std::wstring path = WideArgument(pszArgument);
    if (const DWORD dwAttributes = ::GetFileAttributesW(path.c_str());
        dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "Is a directory";
        return false;
    }
    FILE* pFile = ::_wfopen(path.c_str(), L"rb");
    if (pFile == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    size_t nRead = 0;
    while ((nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) {
        bytes.append(buffer, nRead);
    }
    const bool bRead = std::ferror(pFile) == 0;
    reason = bRead ? "" : std::strerror(errno);
    std::fclose(pFile);
    return bRead;
}

}  // namespace platform
