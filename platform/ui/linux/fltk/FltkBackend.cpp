#include "platform/ui/linux/fltk/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/access/Accessibility.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowCalls.h"
#include "platform/ui/linux/fltk/EditView.h"
#include "platform/ui/linux/fltk/GroupCaption.h"
#include "platform/ui/linux/fltk/ListView.h"
#include "platform/ui/linux/fltk/Picture.h"
#include "platform/ui/linux/fltk/WidgetPeers.h"

namespace platform {
namespace {

void PostCommand(HWND hDialog, int nId, UINT nCode, HWND hControl) {
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nId), static_cast<WORD>(nCode)),
                 reinterpret_cast<LPARAM>(hControl));
}

// A button's click is its dialog's command.
void OnButton(Fl_Widget* pButton, void* pDialog) {
    HWND hButton = TheFltkBackend()->HandleOf(pButton);
    PostCommand(static_cast<HWND>(pDialog), hButton->Id(), BN_CLICKED, hButton);
}

// A line the user selects, and a double-click on it, are the list's notifications.
void OnListLine(Fl_Widget* pListWidget, void* pDialog) {
    auto* pList = static_cast<ListView*>(pListWidget);
    auto* hList = static_cast<ListBoxWindow*>(TheFltkBackend()->HandleOf(pList));
    if (pList->value() == 0) {
        return;
    }
    const int nIndex = pList->value() - 1;
    if (nIndex != hList->Selection()) {
        hList->NoteSelection(nIndex);
        TellAccessibility(&AccessibilityEvents::SelectionChanged, static_cast<HWND>(hList));
        PostCommand(static_cast<HWND>(pDialog), hList->Id(), LBN_SELCHANGE, hList);
    }
    if (Fl::event() == FL_RELEASE && Fl::event_clicks() > 0) {
        PostCommand(static_cast<HWND>(pDialog), hList->Id(), LBN_DBLCLK, hList);
    }
}

}  // namespace

int FltkBackend::FontSize() const {
    return static_cast<int>(8.0 * 96.0 / 72.0 * m_dScale + 0.5);
}

// Every scroll bar as wide as the system's: 17 pixels at 96 dpi.
int FltkBackend::ScrollBarWidth() const {
    return static_cast<int>(17 * m_dScale + 0.5);
}

int FltkBackend::ToPixelsX(int nUnits) const {
    return static_cast<int>(nUnits * DialogUnitX() + 0.5);
}

int FltkBackend::ToPixelsY(int nUnits) const {
    return static_cast<int>(nUnits * DialogUnitY() + 0.5);
}

Fl_Widget* FltkBackend::WidgetOf(HWND hWnd) const {
    const auto it = m_widgets.find(hWnd);
    return it != m_widgets.end() ? it->second : nullptr;
}

HWND FltkBackend::HandleOf(const Fl_Widget* pWidget) const {
    const auto it = m_handles.find(pWidget);
    return it != m_handles.end() ? it->second : nullptr;
}

void FltkBackend::CreateView(HWND hDialog) {
    auto* pDialog = static_cast<DialogWindow*>(hDialog);
    const DialogTemplate* pTemplate = pDialog->Template();
    View view;
    const int w = ToPixelsX(pTemplate->cx);
    const int h = ToPixelsY(pTemplate->cy);
    view.pWindow = new DialogView(pDialog, w, h, m_desktop);
    // A dialog has a fixed size: no sizing border, no maximise box.
    view.pWindow->size_range(w, h, w, h);
    view.pWindow->labelsize(FontSize());
    Attach(hDialog, view.pWindow, std::make_unique<DialogPeer>(pDialog, view.pWindow), view);
    size_t nControl = 0;
    for (const auto& child : hDialog->Children()) {
        MakeControl(hDialog, child.get(), pTemplate->controls[nControl++], view);
    }
    view.pWindow->end();

    // A new dialog stands, frame and all, in the middle of the screen's work area; one
    // larger than the work area keeps its top-left corner, caption and all, in it.
    int nX = 0, nY = 0, nW = 0, nH = 0;
    Fl::screen_work_area(nX, nY, nW, nH);
    const RECT outer = view.pWindow->OuterRect(0, 0);
    hDialog->SetRect(view.pWindow->OuterRect(std::max(nX, nX + (nW - outer.right) / 2),
                                             std::max(nY, nY + (nH - outer.bottom) / 2)));
    view.pWindow->PlaceFrame(hDialog->Rect().left, hDialog->Rect().top);
    for (auto& peer : view.peers) {
        peer->TextChanged();
        peer->StateChanged();
    }
    m_views[hDialog] = std::move(view);
}

void FltkBackend::MakeControl(HWND hDialog, HWND hControl, const DialogControl& control,
                              View& view) {
    const int x = ToPixelsX(control.x);
    const int y = ToPixelsY(control.y);
    const int w = ToPixelsX(control.cx);
    const int h = ToPixelsY(control.cy);
    Fl_Widget* pWidget = nullptr;
    std::unique_ptr<WindowPeer> pPeer;
    switch (control.kind) {
        case WindowKind::Button: {
            auto* pButton = new Fl_Button(x, y, w, h);
            pButton->callback(OnButton, hDialog);
            pPeer = std::make_unique<ButtonPeer>(hControl, pButton);
            pWidget = pButton;
            break;
        }
        case WindowKind::Edit: {
            auto* pEdit = new EditView(static_cast<EditWindow*>(hControl), x, y, w, h, FontSize(),
                                       ScrollBarWidth());
            pPeer = std::make_unique<EditPeer>(hControl, pEdit);
            pWidget = pEdit;
            break;
        }
        case WindowKind::ListBox: {
            auto* hList = static_cast<ListBoxWindow*>(hControl);
            auto* pList = new ListView(hList, x, y, w, h, FontSize(), ScrollBarWidth());
            pList->callback(OnListLine, hDialog);
            pPeer = std::make_unique<ListPeer>(hList, pList);
            pWidget = pList;
            break;
        }
        case WindowKind::GroupBox: {
            // The frame runs through the middle of the caption's line.
            const int nHalfLine = ToPixelsY(4);
            new Fl_Box(FL_ENGRAVED_FRAME, x, y + nHalfLine, w, h - nHalfLine, nullptr);
            pWidget = new GroupCaption(x + ToPixelsX(4), y, w - ToPixelsX(8), 2 * nHalfLine);
            pPeer = std::make_unique<LabelPeer>(hControl, pWidget);
            break;
        }
        case WindowKind::Picture: {
            auto* pBox = new Fl_Box(x, y, w, h);
            const ImageResource* pImage = FindImage(control.nImageId);
            if (Fl_Image* pPicture = pImage != nullptr ? LoadPicture(*pImage, view) : nullptr) {
                pBox->image(pPicture);
                pBox->size(pPicture->w(), pPicture->h());
            }
            pBox->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
            pPeer = std::make_unique<ControlPeer>(hControl, pBox);
            pWidget = pBox;
            break;
        }
        case WindowKind::Static:
        case WindowKind::Dialog:  // no control of a template is a dialog
            pWidget = new Fl_Box(x, y, w, h);
            pWidget->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
            pPeer = std::make_unique<LabelPeer>(hControl, pWidget);
            break;
    }
    pWidget->labelsize(FontSize());
    pWidget->clear_visible_focus();
    if ((control.dwStyle & WS_TABSTOP) != 0) {
        pWidget->set_visible_focus();
    }
    Attach(hControl, pWidget, std::move(pPeer), view);
}

// A bitmap keeps its own pixels on a screen of normal resolution. From 150 % on, a
// bitmap that has a double-resolution rendering is drawn from it at the screen's scale,
// so it fills the place the dialog's layout (in dialog units) gives it. Null for a picture
// that cannot be read.
Fl_Image* FltkBackend::LoadPicture(const ImageResource& image, View& view) const {
    const bool bLarge = m_dScale >= 1.5 && image.pDoubleResolution != nullptr;
    const ImageResource& source = bLarge ? *image.pDoubleResolution : image;
    std::unique_ptr<Fl_RGB_Image> decoded = DecodedPicture(source);
    if (decoded == nullptr) {
        return nullptr;
    }
    if (bLarge) {
        const int w = static_cast<int>(decoded->w() / 2.0 * m_dScale + 0.5);
        const int h = static_cast<int>(decoded->h() / 2.0 * m_dScale + 0.5);
        Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
        view.images.emplace_back(decoded->copy(w, h));
    } else {
        view.images.push_back(std::move(decoded));
    }
    return view.images.back().get();
}

void FltkBackend::Attach(HWND hWnd, Fl_Widget* pWidget, std::unique_ptr<WindowPeer> pPeer,
                         View& view) {
    hWnd->SetPeer(pPeer.get());
    view.peers.push_back(std::move(pPeer));
    view.windows.push_back(hWnd);
    m_widgets[hWnd] = pWidget;
    m_handles[pWidget] = hWnd;
}

void FltkBackend::ShowView(HWND hDialog) {
    const auto it = m_views.find(hDialog);
    if (it == m_views.end()) {
        return;
    }
    DialogView* pWindow = it->second.pWindow;
    if (hDialog->OwnerWindow() != nullptr) {
        pWindow->set_modal();
    }
    pWindow->show();
    // A dialog has a caption, a system menu and a modal frame; its style says which
    // other buttons it has.
    const DWORD dwStyle = hDialog->Style();
    X11Desktop::SetFrameFunctions(pWindow,
                                  {(dwStyle & WS_MINIMIZEBOX) != 0, (dwStyle & WS_MAXIMIZEBOX) != 0,
                                   (dwStyle & WS_THICKFRAME) != 0});
    if (Fl_Widget* pFocus = WidgetOf(GetFocus()); pFocus != nullptr) {
        pFocus->take_focus();
    }
    // Drawn whole before the dialog's first posted command runs: that command may hold
    // the thread for seconds (the search), and an undrawn window looks hung. Drawn means
    // on the screen: the X server has done the drawing, not just received it.
    pWindow->wait_for_expose();
    Fl::flush();
    X11Desktop::WaitUntilDrawn();
    m_shown.push_back(hDialog);
    TellAccessibility(&AccessibilityEvents::DialogShown, hDialog);
}

void FltkBackend::DestroyView(HWND hDialog) {
    const auto it = m_views.find(hDialog);
    if (it == m_views.end()) {
        return;
    }
    if (std::erase(m_shown, hDialog) != 0) {
        TellAccessibility(&AccessibilityEvents::DialogDestroyed, hDialog);
    }
    for (HWND hWnd : it->second.windows) {
        m_handles.erase(WidgetOf(hWnd));
        m_widgets.erase(hWnd);
        if (IsWindow(hWnd)) {  // a control may have been destroyed on its own
            hWnd->SetPeer(nullptr);
        }
    }
    it->second.pWindow->hide();
    delete it->second.pWindow;
    m_views.erase(it);
    Fl::flush();
}

void FltkBackend::WaitForEvents() {
    AnswerAccessibility();
    Fl::wait();
}

void FltkBackend::TakePendingEvents() {
    Fl::check();
}

void FltkBackend::RepaintUncovered() {
    // Only the exposure events leave the X queue; FLTK reads the rest, input included,
    // from Xlib's queue when the thread next waits.
    const auto isExposure = [](Display*, XEvent* pEvent, XPointer) -> Bool {
        return pEvent->type == Expose || pEvent->type == GraphicsExpose ? True : False;
    };
    XEvent event;
    bool bExposed = false;
    while (XCheckIfEvent(fl_display, &event, isExposure, nullptr)) {
        fl_handle(event);
        bExposed = true;
    }
    if (bExposed) {
        Fl::flush();
    }
    AnswerAccessibility();
}

// Accessibility is looked after when the thread waits with a dialog on screen: from the
// first time on, after the first window is drawn and, when the search starts at once,
// after its first requests have gone out, so that neither waits for it.
void FltkBackend::AnswerAccessibility() {
    if (!m_shown.empty()) {
        FollowAccessibility();
    }
    TellAccessibility(&AccessibilityEvents::AnswerQueries);
}

void FltkBackend::SetPointerShape(PointerShape pointer) {
    for (auto& [hDialog, view] : m_views) {
        if (view.pWindow->shown()) {
            m_desktop.ShowBusyPointer(view.pWindow, pointer == PointerShape::Wait);
        }
    }
    Fl::flush();
}

}  // namespace platform
