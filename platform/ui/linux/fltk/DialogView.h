// A dialog's window on screen. Its rectangle (GetWindowRect) is the outer one, frame
// included, as on Windows; a position given to the window manager is the frame's
// top-left corner.
#pragma once

#include <FL/Fl_Double_Window.H>

#include "platform/ui/linux/DialogWindow.h"
#include "platform/ui/linux/fltk/X11Desktop.h"

namespace platform {

class DialogView : public Fl_Double_Window {
public:
    DialogView(DialogWindow* hWnd, int w, int h, X11Desktop& desktop);
    DialogWindow* Handle() const { return m_hWnd; }

    // Puts the frame's top-left corner at x, y. FLTK asks the window manager for the
    // place of the window itself (static gravity), so that lies inside the frame.
    void PlaceFrame(int x, int y);

    // The rectangle a window of this size would have with its frame, at x, y.
    RECT OuterRect(int x, int y);

    // The window manager and the user move the window; its rectangle follows, so that
    // GetWindowRect gives the place where the window is.
    void resize(int x, int y, int w, int h) override;

private:
    DialogWindow* m_hWnd;
    X11Desktop& m_desktop;
    bool m_bPlacing = false;
};

}  // namespace platform
