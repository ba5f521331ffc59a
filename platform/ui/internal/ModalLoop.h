// What the modal loop of CDialogEx asks of the system it runs on; the loop itself, the
// choice of owner and the owner's disabling are the same everywhere (platform/ui/Dialog.cpp).
#pragma once

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowCalls.h"

namespace platform {

// Shows a new modal dialog and draws it completely, so that it is on screen before the
// first posted command runs.
void ShowModalDialog(HWND hDialog);
// Waits for the next message of the thread; false when the loop must end without a
// result (the program is quitting, or nothing can happen any more).
bool TakeModalMessage(MSG& msg);
// Hands a message that the application did not take to the dialog manager and the window.
void DispatchModalMessage(HWND hDialog, MSG& msg);
// Gives the owner back the input after its modal child has gone.
void ReturnToOwner(HWND hOwner);

}  // namespace platform
