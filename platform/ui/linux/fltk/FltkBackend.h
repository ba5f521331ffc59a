// The FLTK backend: builds a dialog's widgets from its template, shows, hides and
// destroys them, and owns everything the backend keeps: the screen's scale, the desktop,
// which widget shows which window (both ways), the dialogs on screen and the held key's
// window. There is one, made at start-up and reached through TheFltkBackend. This folder
// is the only part of the program that includes FLTK.
#pragma once

#include <FL/Fl_Image.H>
#include <FL/Fl_Widget.H>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"
#include "platform/ui/linux/UiBackend.h"
#include "platform/ui/linux/WindowPeer.h"
#include "platform/ui/linux/fltk/DialogView.h"
#include "platform/ui/linux/fltk/Input.h"
#include "platform/ui/linux/fltk/X11Desktop.h"

namespace platform {

class FltkBackend : public UiBackend {
public:
    // dScale: the screen's resolution against 96 dpi.
    explicit FltkBackend(double dScale) : m_dScale(dScale) {}

    void CreateView(HWND hDialog) override;
    void ShowView(HWND hDialog) override;
    void DestroyView(HWND hDialog) override;
    void WaitForEvents() override;
    void TakePendingEvents() override;
    void RepaintUncovered() override;
    void SetPointerShape(PointerShape pointer) override;

    // Pixels of one dialog unit at 96 dpi, with the 8-point dialog font.
    static constexpr double kUnitX = 1.5;
    static constexpr double kUnitY = 1.625;

    // Pixels of one dialog unit, and the dialog font's size: 8 points, 11 pixels at 96 dpi.
    double DialogUnitX() const { return kUnitX * m_dScale; }
    double DialogUnitY() const { return kUnitY * m_dScale; }
    int FontSize() const;

    // The widget that shows a window, and the window a widget shows; none while it is not
    // on screen.
    Fl_Widget* WidgetOf(HWND hWnd) const;
    HWND HandleOf(const Fl_Widget* pWidget) const;
    // The dialogs on screen, the oldest first.
    const std::vector<HWND>& DialogsOnScreen() const { return m_shown; }
    // Which window the held key belongs to.
    KeyOrigin& Keys() { return m_keys; }

private:
    // A dialog on screen: its window, the widgets' peers and the pictures they draw.
    struct View {
        DialogView* pWindow = nullptr;
        std::vector<HWND> windows;  // the dialog and its controls
        std::vector<std::unique_ptr<WindowPeer>> peers;
        std::vector<std::unique_ptr<Fl_Image>> images;
    };

    int ToPixelsX(int nUnits) const;
    int ToPixelsY(int nUnits) const;
    int ScrollBarWidth() const;
    // Makes the widget of one control, with its peer, into the dialog's window.
    void MakeControl(HWND hDialog, HWND hControl, const DialogControl& control, View& view);
    Fl_Image* LoadPicture(const ImageResource& image, View& view) const;
    void AnswerAccessibility();
    void Attach(HWND hWnd, Fl_Widget* pWidget, std::unique_ptr<WindowPeer> pPeer, View& view);

    double m_dScale;
    X11Desktop m_desktop;
    KeyOrigin m_keys;
    std::unordered_map<HWND, Fl_Widget*> m_widgets;
    std::unordered_map<const Fl_Widget*, HWND> m_handles;
    std::map<HWND, View> m_views;
    std::vector<HWND> m_shown;
};

// The backend, once StartUserInterface has made it; null before.
FltkBackend* TheFltkBackend();

// For tests: the FLTK widget that shows a window, none while it is not on
// screen; the pixels of one horizontal and one vertical dialog unit on this screen.
Fl_Widget* FltkWidgetOf(HWND hWnd);
double DialogUnitX();
double DialogUnitY();

}  // namespace platform
