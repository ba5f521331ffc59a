#include "platform/os/StopRequest.h"

#include <windows.h>

namespace platform {
namespace {

volatile LONG g_nStop = 0;

// Called on a thread of its own; the program's thread sees the flag at its next look.
// Closing the console, logging off and shutting down still end the program.
BOOL WINAPI NoteStop(DWORD dwEvent) {
    if (dwEvent == CTRL_C_EVENT || dwEvent == CTRL_BREAK_EVENT) {
        InterlockedExchange(&g_nStop, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void CatchStopRequests() {
    SetConsoleCtrlHandler(NoteStop, TRUE);
}

bool StopRequested() {
    return InterlockedCompareExchange(&g_nStop, 0, 0) != 0;
}

}  // namespace platform
