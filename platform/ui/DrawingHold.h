// Holding a window's drawing through a burst of changes (WM_SETREDRAW on its dialog),
// then drawing it once. Under Windows' edit control every change of the text redraws the
// control and its themed scroll bars, and the search's first writes come before its
// first request.
#pragma once

#include "platform/ui/WindowCalls.h"

namespace platform {

// Stops the control's dialog from drawing its changes (the edit control itself may not
// honour WM_SETREDRAW); the changes are kept.
void HoldDrawing(HWND hControl);
// Lets it draw again and draws it now, frames and all. The stand-in on Linux draws when
// the report is flushed (Fl::flush): there both do nothing.
void ReleaseDrawing(HWND hControl);

}  // namespace platform
