// The user's input: every FLTK event passes here before FLTK handles it.
#pragma once

#include <FL/Fl_Window.H>

#include <optional>
#include <string_view>

#include "platform/system/WinTypes.h"

namespace platform {

// Typed characters become WM_CHAR messages for the focused window (and still reach the
// widget), Enter and Esc become the dialog's commands, the focus the user moves is
// noted, and a disabled dialog gets no input at all.
int DispatchEvent(int event, Fl_Window* pWindow);

// Where the key that is held down went down. A held key repeats, and the repeats go to
// the window that has the focus: when the key closed its window (Esc in the open-device
// dialog), they would reach the window below and close that as well. A key's repeats
// belong to the window it went down in; another window takes the key only from its next
// press. (A key that tools such as xdotool leave held in the X server repeats for ever.)
// The X server repeats a key as a release and a press with the same time.
class KeyOrigin {
public:
    // A key went down, or repeats, at a time (the X server's, in ms) in a window: false
    // when it is a repeat of a key that went down in another window.
    bool TakeKeyDown(int nKey, unsigned long nTime, const Fl_Window* pWindow);
    void KeyUp(int nKey, unsigned long nTime);
    // A window of the program got the focus: a key let go meanwhile, in a window of
    // another program, is up.
    void GotFocus();

private:
    int m_nKey = 0;
    const Fl_Window* m_pWindow = nullptr;
    bool m_bHeld = false;
    std::optional<unsigned long> m_nReleaseTime;  // of the last release of m_nKey seen
};

// The character code of a key as WM_CHAR carries it, from FLTK's key, modifier state and
// UTF-8 text: Ctrl+letter is 1 to 26, other text its Windows-1252 byte; 0 for keys that
// type nothing (also with Alt, or Ctrl and a key that is no letter).
UINT CharCodeOfKey(int nKey, int nState, std::string_view text);

}  // namespace platform
