/*
 * Opens and replaces files by their Unicode names although callers pass a narrow argument. Each
 * public function first recovers the wide form through WideArgument. Replacing takes two steps:
 * WriteNewFileBeside fills and flushes FILE.new, then a move puts it over the target, so a failed
 * write leaves the old file untouched. Failures come back as text in reason.
 */
#include "platform/os/NamedFile.h"
#include "platform/os/NamedFileOpen.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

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
        // Comparing the ANSI forms finds the argument even where the code page had no equivalent
        // for a character and the narrow text holds a substitute.
        if (std::strcmp(narrow.c_str(), pszArgument) == 0) {
            wide = ppArguments[i];
        }
    }
    ::LocalFree(ppArguments);
    if (wide.empty()) {
        const int nWide = ::MultiByteToWideChar(CP_ACP, 0, pszArgument, -1, nullptr, 0);
        wide.resize(static_cast<size_t>(nWide > 0 ? nWide : 1));
        ::MultiByteToWideChar(CP_ACP, 0, pszArgument, -1, wide.data(), nWide);
        // The length -1 makes the count include the terminator: "abc" gives 4, trimmed here to 3.
        // A failed conversion leaves the single zero and so an empty string.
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

namespace {

std::string ReasonOf(DWORD dwError) {
    char szReason[256] = {};
    const DWORD dwLength =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         dwError, 0, szReason, sizeof szReason, nullptr);
    std::string reason(szReason, dwLength);
    // System messages end in punctuation and a line break: "Access is denied.\r\n" becomes "Access
    // is denied". A code without a message leaves the text empty and is reported by number, such
    // as "error 1234".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason.empty() ? "error " + std::to_string(dwError) : reason;
}

// A new file beside the named one ("FILE.new"), holding bytes, flushed to the disk.
bool WriteNewFileBeside(std::string_view bytes, const std::wstring& newPath, std::string& reason) {
    // CREATE_ALWAYS truncates a FILE.new left from an earlier run. Share mode 0 keeps others from
    // opening it until the handle is closed.
    const HANDLE hFile = ::CreateFileW(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        reason = ReasonOf(::GetLastError());
        return false;
    }
    bool bWritten = true;
    for (size_t nDone = 0; bWritten && nDone < bytes.size();) {
        DWORD dwWrote = 0;
        // Pieces of at most 1 MiB keep the size within a DWORD; 2.5 MiB goes out as 1, 1 and 0.5
        // MiB when each write is complete. After a partial write the loop goes on from nDone.
        const auto dwPart = static_cast<DWORD>(std::min<size_t>(bytes.size() - nDone, 1u << 20));
        bWritten =
            ::WriteFile(hFile, bytes.data() + nDone, dwPart, &dwWrote, nullptr) && dwWrote > 0;
        nDone += dwWrote;
    }
    bWritten = bWritten && ::FlushFileBuffers(hFile);
    // Read before CloseHandle, which may overwrite the thread's last error. The handle must be
    // closed before the delete, as it was opened without sharing.
    const DWORD dwError = ::GetLastError();
    ::CloseHandle(hFile);
    if (!bWritten) {
        reason = ReasonOf(dwError);
        ::DeleteFileW(newPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string ArgumentInUtf8(const char* pszArgument) {
    const std::wstring wide = WideArgument(pszArgument);
    const int nBytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nBytes > 0 ? nBytes : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), nBytes, nullptr, nullptr);
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

bool ReplaceNamedFile(const char* pszArgument, std::string_view bytes, std::string& reason) {
    const std::wstring path = WideArgument(pszArgument);
    const std::wstring newPath = path + L".new";
    if (!WriteNewFileBeside(bytes, newPath, reason)) {
        return false;
    }
    // Both names are in the same folder, so no copy to another volume is needed. Write-through
    // holds the return back until the move is on the disk.
    if (!::MoveFileExW(newPath.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = ReasonOf(::GetLastError());
        ::DeleteFileW(newPath.c_str());
        return false;
    }
    return true;
}

// Tries the first step of ReplaceNamedFile with no bytes and removes the result; the target itself
// is not touched.
bool CanReplaceNamedFile(const char* pszArgument, std::string& reason) {
    const std::wstring path = WideArgument(pszArgument);
    const std::wstring newPath = path + L".new";
    if (!WriteNewFileBeside({}, newPath, reason)) {
        return false;
    }
    ::DeleteFileW(newPath.c_str());
    return true;
}

}  // namespace platform
