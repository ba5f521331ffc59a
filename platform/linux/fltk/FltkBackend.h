// The FLTK backend: puts the toolkit's dialogs on the screen and turns user input into
// messages. It is the only part of the program that includes FLTK.
#pragma once

#include <string_view>

#include "platform/UserInterface.h"
#include "platform/WinTypes.h"

namespace platform {

// The FLTK widget that shows a window (an Fl_Widget*), for tests; none while it is not
// on screen.
void* FltkWidgetOf(HWND hWnd);

// The character code of a key as WM_CHAR carries it, from FLTK's key, modifier state and
// UTF-8 text: Ctrl+letter is 1 to 26, other text its Windows-1252 byte; 0 for keys that
// type nothing (also with Alt, or Ctrl and a key that is no letter).
UINT CharCodeOfKey(int nKey, int nState, std::string_view text);

// Pixels of one horizontal and one vertical dialog unit on this screen.
double DialogUnitX();
double DialogUnitY();

}  // namespace platform
