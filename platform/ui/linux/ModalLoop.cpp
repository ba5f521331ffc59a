// The modal loop's steps on the stand-in: the backend shows the dialog and brings in the
// user's input, which arrives as posted messages; the windows' own procedures do what
// Windows' dialog manager would.
#include "platform/ui/internal/ModalLoop.h"

#include "platform/ui/linux/UiBackend.h"

namespace platform {

void ShowModalDialog(HWND hDialog) {
    if (UiBackend* pBackend = CurrentUiBackend()) {
        pBackend->ShowView(hDialog);
    }
}

bool TakeModalMessage(MSG& msg) {
    for (;;) {
        UiBackend* pBackend = CurrentUiBackend();
        if (pBackend != nullptr) {
            pBackend->TakePendingEvents();
        }
        if (TakeMessage(msg)) {
            return true;
        }
        if (pBackend == nullptr) {
            return false;  // nothing can happen any more: no screen, no messages
        }
        pBackend->WaitForEvents();
    }
}

void DispatchModalMessage(HWND /*hDialog*/, MSG& msg) {
    // The stand-in's dialog manager works in the windows' own procedures.
    SendMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void ReturnToOwner(HWND hOwner) {
    SetFocus(hOwner);
}

}  // namespace platform
