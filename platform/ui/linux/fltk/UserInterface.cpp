// Start-up of the user interface on Linux: the X display, FLTK's look and its event
// dispatch, and the one FLTK backend.
#include "platform/ui/UserInterface.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cerrno>
#include <memory>

#include "platform/ui/linux/fltk/FltkBackend.h"
#include "platform/ui/linux/fltk/Input.h"
#include "platform/ui/linux/fltk/X11Desktop.h"

namespace platform {
namespace {

std::unique_ptr<FltkBackend> g_pBackend;

}  // namespace

FltkBackend* TheFltkBackend() {
    return g_pBackend.get();
}

Fl_Widget* FltkWidgetOf(HWND hWnd) {
    return g_pBackend != nullptr ? g_pBackend->WidgetOf(hWnd) : nullptr;
}

double DialogUnitX() {
    return g_pBackend != nullptr ? g_pBackend->DialogUnitX() : FltkBackend::kUnitX;
}

double DialogUnitY() {
    return g_pBackend != nullptr ? g_pBackend->DialogUnitY() : FltkBackend::kUnitY;
}

bool StartUserInterface() {
    if (g_pBackend != nullptr) {
        return true;
    }
    if (!X11Desktop::OpenDisplay()) {
        return false;
    }
    g_pBackend = std::make_unique<FltkBackend>(X11Desktop::ScreenScale());
    FL_NORMAL_SIZE = g_pBackend->FontSize();
    // Docks and taskbars tie windows to their launcher by the class.
    Fl_Window::default_xclass(program_invocation_short_name);
    // A light, flat look like current GNOME and KDE programs, in the desktop's colours.
    Fl::scheme("gleam");
    X11Desktop::TakeColours();
    Fl::event_dispatch(DispatchEvent);
    SetUiBackend(g_pBackend.get());
    return true;
}

const char* NoUserInterfaceReason() {
    return "cannot open the display: it needs a graphical desktop (DISPLAY is not set, or names "
           "no X server that lets it in)";
}

}  // namespace platform
