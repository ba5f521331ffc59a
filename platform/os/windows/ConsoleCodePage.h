// The console's output code page. morva-find switches the console it writes to over to
// UTF-8; the console belongs to the command prompt that started the program, so the code
// page before is put back however the program ends: at exit, and on Ctrl+C, Ctrl+Break
// or the console window being closed, which end the program without running exit.
#pragma once

#include <windows.h>

namespace platform {

// The system calls the switch makes, so that a test can record them.
struct ConsoleCodePageCalls {
    UINT (*pfnGet)();
    bool (*pfnSet)(UINT nCodePage);
    void (*pfnOnExit)(void (*pfnRestore)());
    void (*pfnOnConsoleControl)(PHANDLER_ROUTINE pfnHandler);
};

// The calls in use; the system's unless a test put others in place.
ConsoleCodePageCalls& ConsoleCodePageCallsInUse();

// Switches the console's output to UTF-8 and arranges for the code page before to be
// put back; nothing when it is UTF-8 already.
void SwitchConsoleToUtf8();

}  // namespace platform
