/*
 * Suspends redrawing of a control's parent dialog, then resumes it and repaints the dialog and its
 * children at once; without a parent neither call acts.
 */
#include "platform/ui/DrawingHold.h"

namespace platform {

void HoldDrawing(HWND hControl) {
    if (HWND hDialog = GetParent(hControl)) {
        SendMessageW(hDialog, WM_SETREDRAW, FALSE, 0);
    }
}

void ReleaseDrawing(HWND hControl) {
    if (HWND hDialog = GetParent(hControl)) {
        SendMessageW(hDialog, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(hDialog, nullptr, nullptr,
                     RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

}  // namespace platform
