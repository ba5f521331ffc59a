// The seam between the dialogs and what shows them. The FLTK backend puts dialogs on the
// screen and turns user input into messages; without a backend, dialogs exist in memory
// only, which is what unit tests use.
#pragma once

#include "platform/system/WinTypes.h"

namespace platform {

enum class PointerShape { Arrow, Wait };

class UiBackend {
public:
    virtual ~UiBackend() = default;
    // Places a new dialog's window (in pixels) and gives every window of it a peer.
    virtual void CreateView(HWND hDialog) = 0;
    virtual void ShowView(HWND hDialog) = 0;
    virtual void DestroyView(HWND hDialog) = 0;
    // Blocks until the user or the system did something; what they did arrives as
    // posted messages.
    virtual void WaitForEvents() = 0;
    // Takes in what the user and the system did meanwhile, without waiting: a window
    // moved while the thread was busy has its new place before the next message runs.
    virtual void TakePendingEvents() = 0;
    // Draws again what was uncovered while the thread was busy, and takes nothing else:
    // clicks and keys stay queued.
    virtual void RepaintUncovered() = 0;
    virtual void SetPointerShape(PointerShape shape) = 0;
};

// Puts a backend in place and returns the one it replaces.
UiBackend* SetUiBackend(UiBackend* pBackend);
UiBackend* CurrentUiBackend();

}  // namespace platform
