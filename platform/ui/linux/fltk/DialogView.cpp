/*
 * Keeps a dialog's rectangle, frame included, in step with its FLTK window, whose own place leaves
 * the frame out. PlaceFrame goes from the frame's corner to the window's, and resize goes back
 * when the window moves.
 */
#include "platform/ui/linux/fltk/DialogView.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinMessages.h"

namespace platform {

DialogView::DialogView(DialogWindow* hWnd, int w, int h, X11Desktop& desktop)
    : Fl_Double_Window(w, h), m_hWnd(hWnd), m_desktop(desktop) {
    callback(
        [](Fl_Widget*, void* pData) {
            // The close box: the platform's dialog handling asks for Cancel.
            PostMessageA(static_cast<HWND>(pData), WM_CLOSE, 0, 0);
        },
        static_cast<HWND>(hWnd));
}

void DialogView::PlaceFrame(int x, int y) {
    const FrameExtents frame = m_desktop.FrameOf(this);
    // position() calls resize(), which would otherwise write the rectangle again.
    m_bPlacing = true;
    position(x + frame.l, y + frame.t);
    m_bPlacing = false;
}

RECT DialogView::OuterRect(int x, int y) {
    const FrameExtents frame = m_desktop.FrameOf(this);
    return {x, y, x + w() + frame.l + frame.r, y + h() + frame.t + frame.b};
}

void DialogView::resize(int x, int y, int w, int h) {
    Fl_Double_Window::resize(x, y, w, h);
    if (m_bPlacing || !shown() || !IsWindow(m_hWnd)) {
        return;  // the rectangle already says where the frame goes
    }
    const FrameExtents frame = m_desktop.FrameOf(this);
    // With a frame 4 wide and 30 high at the top, a window at 104, 130 gives a rectangle starting
    // at 100, 100.
    m_hWnd->SetRect({x - frame.l, y - frame.t, x + w + frame.r, y + h + frame.b});
}

}  // namespace platform
