// What the restart registration gives Windows, and the call that a test records.
#pragma once

#include <windows.h>

namespace platform {

// The command line after the program's name, as Windows keeps it (quotes and all): the
// program name ends at its closing quote when it starts with one, else at the first
// blank, as CommandLineToArgvW reads it.
const wchar_t* ArgumentsOf(const wchar_t* pszCommandLine);

using RegisterRestartCall = HRESULT(WINAPI*)(PCWSTR pwzCommandline, DWORD dwFlags);
RegisterRestartCall& RegisterRestartInUse();

}  // namespace platform
