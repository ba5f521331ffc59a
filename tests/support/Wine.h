// Whether the Windows tests run under Wine: where Wine departs from Windows, a test
// skips the case there and says why.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#endif

namespace test {

inline bool RunsUnderWine() {
#if defined(_WIN32)
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace test
