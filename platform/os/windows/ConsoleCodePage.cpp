#include "platform/os/windows/ConsoleCodePage.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

// The code page before the switch; 0 while nothing is to be put back.
UINT g_nCodePageBefore = 0;

void RestoreCodePage() {
    const UINT nBefore = std::exchange(g_nCodePageBefore, 0);
    if (nBefore != 0) {
        ConsoleCodePageCallsInUse().pfnSet(nBefore);
    }
}

BOOL WINAPI RestoreOnConsoleControl(DWORD /*dwCtrlType*/) {
    RestoreCodePage();
    return FALSE;  // the system's own handling follows: the program ends
}

}  // namespace

ConsoleCodePageCalls& ConsoleCodePageCallsInUse() {
    static ConsoleCodePageCalls calls{
        [] { return GetConsoleOutputCP(); },
        [](UINT nCodePage) { return SetConsoleOutputCP(nCodePage) != FALSE; },
        [](void (*pfnRestore)()) { std::atexit(pfnRestore); },
        [](PHANDLER_ROUTINE pfnHandler) { SetConsoleCtrlHandler(pfnHandler, TRUE); },
    };
    return calls;
}

void SwitchConsoleToUtf8() {
    const ConsoleCodePageCalls& calls = ConsoleCodePageCallsInUse();
    const UINT nBefore = calls.pfnGet();
    if (g_nCodePageBefore != 0 || nBefore == CP_UTF8 || !calls.pfnSet(CP_UTF8)) {
        return;
    }
    g_nCodePageBefore = nBefore;
    calls.pfnOnExit(RestoreCodePage);
    calls.pfnOnConsoleControl(RestoreOnConsoleControl);
}

}  // namespace platform
