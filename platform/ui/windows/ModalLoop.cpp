// The modal loop's steps on Windows: the system's message queue, and its dialog manager
// for what the application leaves. Unicode calls throughout: the dialogs are Unicode
// windows, and an ANSI loop would pass typed characters through the ANSI code page.
#include "platform/ui/internal/ModalLoop.h"

namespace platform {

void ShowModalDialog(HWND hDialog) {
    ShowWindow(hDialog, SW_SHOW);
    RedrawWindow(hDialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool TakeModalMessage(MSG& msg) {
    const BOOL bGot = GetMessageW(&msg, nullptr, 0, 0);
    if (bGot <= 0) {
        // WM_QUIT ends every loop: passed on to the one outside this dialog.
        PostQuitMessage(bGot == 0 ? static_cast<int>(msg.wParam) : 1);
        return false;
    }
    return true;
}

void DispatchModalMessage(HWND hDialog, MSG& msg) {
    if (IsDialogMessageW(hDialog, &msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void ReturnToOwner(HWND hOwner) {
    SetActiveWindow(hOwner);
}

}  // namespace platform
