#include "platform/ui/linux/fltk/X11Desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform {

bool X11Desktop::OpenDisplay() {
    // Opened here, so that a missing display is the caller's to report: FLTK would
    // print its own message and end the program.
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        return false;
    }
    fl_open_display(pDisplay);
    return true;
}

double X11Desktop::ScreenScale() {
    double dScale = 0;
    if (const char* pszDpi = XGetDefault(fl_display, "Xft", "dpi")) {
        dScale = std::atof(pszDpi) / 96.0;
    }
    if (dScale <= 0) {
        // The X screen's figure comes from the monitor's physical size: a 100-dpi screen
        // counts as 96 dpi.
        float fHorizontal = 0, fVertical = 0;
        Fl::screen_dpi(fHorizontal, fVertical);
        dScale = std::round(fVertical / 96.0 * 4.0) / 4.0;
    }
    return dScale >= 0.75 && dScale <= 5.0 ? dScale : 1.0;
}

void X11Desktop::TakeColours() {
    // *background, *foreground and *selectBackground, as xrdb sets them.
    const auto colour = [](const char* pszName, uchar r, uchar g, uchar b) {
        const char* pszValue = XGetDefault(fl_display, program_invocation_short_name, pszName);
        if (pszValue != nullptr) {
            fl_parse_color(pszValue, r, g, b);
        }
        return std::array<uchar, 3>{r, g, b};
    };
    const auto background = colour("background", 0xEF, 0xF0, 0xF1);
    const auto foreground = colour("foreground", 0x23, 0x26, 0x29);
    const auto selection = colour("selectBackground", 0x3D, 0xAE, 0xE9);
    Fl::background(background[0], background[1], background[2]);
    Fl::foreground(foreground[0], foreground[1], foreground[2]);
    Fl::background2(0xFF, 0xFF, 0xFF);
    Fl::set_color(FL_SELECTION_COLOR, selection[0], selection[1], selection[2]);
}

void X11Desktop::WaitUntilDrawn() {
    XSync(fl_display, False);
}

void X11Desktop::SetFrameFunctions(Fl_Window* pWindow, FrameFunctions functions) {
    // The Motif window manager's hints, as every X window manager reads them.
    enum : unsigned long {
        kHintsFunctions = 1,
        kHintsDecorations = 2,
        kFunctionResize = 2,
        kFunctionMove = 4,
        kFunctionMinimize = 8,
        kFunctionMaximize = 16,
        kFunctionClose = 32,
        kDecorBorder = 2,
        kDecorResizeHandles = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    unsigned long hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                              kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    if (functions.bMinimize) {
        hints[1] |= kFunctionMinimize;
        hints[2] |= kDecorMinimize;
    }
    if (functions.bMaximize) {
        hints[1] |= kFunctionMaximize;
        hints[2] |= kDecorMaximize;
    }
    if (functions.bResize) {
        hints[1] |= kFunctionResize;
        hints[2] |= kDecorResizeHandles;
    }
    static const Atom kMotifHints = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(pWindow), kMotifHints, kMotifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

unsigned long X11Desktop::EventTime() {
    if (fl_xevent == nullptr || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease)) {
        return 0;
    }
    return fl_xevent->xkey.time;
}

FrameExtents X11Desktop::FrameOf(Fl_Window* pWindow) {
    if (!pWindow->shown()) {
        return m_lastFrame;
    }
    static const Atom kFrameExtents = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int nFormat = 0;
    unsigned long nItems = 0, nAfter = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(fl_display, fl_xid(pWindow), kFrameExtents, 0, 4, False, XA_CARDINAL,
                           &type, &nFormat, &nItems, &nAfter, &pData) == Success &&
        pData != nullptr && nFormat == 32 && nItems == 4) {
        const auto* pValues = reinterpret_cast<const long*>(pData);
        m_lastFrame = {static_cast<int>(pValues[0]), static_cast<int>(pValues[1]),
                       static_cast<int>(pValues[2]), static_cast<int>(pValues[3])};
    }
    if (pData != nullptr) {
        XFree(pData);
    }
    return m_lastFrame;
}

// The desktop's busy pointer as one still picture. Its theme animates it in dozens of
// frames (4 MB in Adwaita), and loading them all held the first search back by more than
// 10 ms. The still pointer is the price: the X server would have animated the other one
// during the search. None without a cursor theme: FLTK's own watch is cheap then.
void X11Desktop::ShowBusyPointer(Fl_Window* pWindow, bool bBusy) {
    if (!bBusy) {
        XUndefineCursor(fl_display, fl_xid(pWindow));
        pWindow->cursor(FL_CURSOR_DEFAULT);
        return;
    }
    if (!m_bBusyCursorLoaded) {
        m_bBusyCursorLoaded = true;
        XcursorImage* pImage = XcursorLibraryLoadImage("watch", XcursorGetTheme(fl_display),
                                                       XcursorGetDefaultSize(fl_display));
        if (pImage != nullptr) {
            m_busyCursor = XcursorImageLoadCursor(fl_display, pImage);
            XcursorImageDestroy(pImage);
        }
    }
    if (m_busyCursor != None) {
        XDefineCursor(fl_display, fl_xid(pWindow), m_busyCursor);
    } else {
        pWindow->cursor(FL_CURSOR_WAIT);
    }
}

}  // namespace platform
