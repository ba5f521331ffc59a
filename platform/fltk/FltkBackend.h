// The FLTK backend: puts the toolkit's dialogs on the screen and turns user input into
// messages. It is the only part of the program that includes FLTK.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

// Opens the display and makes FLTK the backend of every dialog from now on. False when
// there is no display to open.
bool InstallFltkBackend();

// The FLTK widget that shows a window (an Fl_Widget*), for tests; none while it is not
// on screen.
void* FltkWidgetOf(HWND hWnd);

// Pixels of one horizontal and one vertical dialog unit on this screen.
double DialogUnitX();
double DialogUnitY();

}  // namespace platform
