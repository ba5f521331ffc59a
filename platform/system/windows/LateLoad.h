// A function of a system DLL that only some runs need (the shell's browser hand-over, the
// adapter list of a search), found at its first use instead of imported: the loader maps
// every imported DLL, and the DLLs it imports, before the program's first window (under
// Wine, the shell alone brings a dozen more). Loaded from the system folder only, never
// from the program's or the current folder, so no other file of that name is taken.
#pragma once

#include <windows.h>

namespace platform {

// The function, or null when the DLL or the function cannot be had.
template <class Function>
Function LateLoad(const wchar_t* pszDll, const char* pszName) {
    HMODULE hModule = ::LoadLibraryExW(pszDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (hModule == nullptr) {
        return nullptr;
    }
    // The documented way to call what GetProcAddress finds: through the type it has.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszName)));
}

}  // namespace platform
