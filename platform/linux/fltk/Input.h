// The user's input: every FLTK event passes here before FLTK handles it.
#pragma once

#include <FL/Fl_Window.H>

#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// Typed characters become WM_CHAR messages for the focused window (and still reach the
// widget), Enter and Esc become the dialog's commands, the focus the user moves is
// noted, and a disabled dialog gets no input at all.
int DispatchEvent(int event, Fl_Window* pWindow);

// The character code of a key as WM_CHAR carries it, from FLTK's key, modifier state and
// UTF-8 text: Ctrl+letter is 1 to 26, other text its Windows-1252 byte; 0 for keys that
// type nothing (also with Alt, or Ctrl and a key that is no letter).
UINT CharCodeOfKey(int nKey, int nState, std::string_view text);

}  // namespace platform
