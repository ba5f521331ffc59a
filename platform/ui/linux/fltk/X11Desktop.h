// Everything the FLTK backend asks of the X server and the desktop directly, past what
// FLTK offers: the display and its resolution, the window manager's frames, the busy
// pointer and the desktop's colours. A port to another windowing system replaces this
// file and nothing else.
#pragma once

class Fl_Window;

namespace platform {

// The window manager's frame around a window: left, right, top and bottom, in pixels.
struct FrameExtents {
    int l = 0, r = 0, t = 0, b = 0;
};

class X11Desktop {
public:
    // Opens the display for FLTK; false when there is none to open.
    static bool OpenDisplay();
    // The screen's resolution against 96 dpi: the desktop's Xft.dpi as it is, else the X
    // screen's own figure in the steps of 25 % in which Windows scales.
    static double ScreenScale();
    // The desktop's colours for the background, the text and the selection, from the X
    // resources where the desktop put them there; FLTK's own reading falls back to a
    // dated grey.
    static void TakeColours();
    // Waits until the X server has drawn what it was sent.
    static void WaitUntilDrawn();
    // The X server's time (ms) of the key event being handled; 0 for other events.
    static unsigned long EventTime();

    // The frame that the window manager put around a window. A window
    // that is not on the screen yet will get the same frame as the last one framed (all
    // dialogs are framed alike); none without a window manager.
    FrameExtents FrameOf(Fl_Window* pWindow);
    // What the window manager offers for a window on the screen beyond moving and
    // closing it: its buttons and functions (_MOTIF_WM_HINTS, which window managers
    // read before the size hints, which not all of them heed).
    struct FrameFunctions {
        bool bMinimize = false;
        bool bMaximize = false;
        bool bResize = false;
    };
    static void SetFrameFunctions(Fl_Window* pWindow, FrameFunctions functions);
    // The busy pointer, or the normal one, over a window on the screen.
    void ShowBusyPointer(Fl_Window* pWindow, bool bBusy);

private:
    FrameExtents m_lastFrame;
    unsigned long m_busyCursor = 0;  // an X Cursor, loaded at first use; freed with the display
    bool m_bBusyCursorLoaded = false;
};

}  // namespace platform
