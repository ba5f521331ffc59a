// The peers that mirror each kind of window into its FLTK widget: one class per kind,
// each holding its widget with its own type.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Widget.H>

#include "platform/ui/linux/WindowPeer.h"
#include "platform/ui/linux/fltk/DialogView.h"
#include "platform/ui/linux/fltk/EditView.h"
#include "platform/ui/linux/fltk/ListView.h"

namespace platform {

// A dialog's window: its caption, its icon and its place.
class DialogPeer : public WindowPeer {
public:
    DialogPeer(DialogWindow* hWnd, DialogView* pView) : m_hWnd(hWnd), m_pView(pView) {}
    void TextChanged() override;
    // A modal child keeps input away from its owner: the dialog's enabled state does not
    // reach the window, only screen readers.
    void StateChanged() override;
    void Focus() override;
    void IconChanged() override;
    void Moved() override;

private:
    DialogWindow* m_hWnd;
    DialogView* m_pView;
    const IconResource* m_pIconShown = nullptr;
};

// A control: enabled and visible as its window is, and focused with it. The controls
// that show no text of theirs (a picture) are plain control peers.
class ControlPeer : public WindowPeer {
public:
    ControlPeer(HWND hWnd, Fl_Widget* pWidget) : m_hWnd(hWnd), m_pWidget(pWidget) {}
    void StateChanged() override;
    void Focus() override;

protected:
    HWND m_hWnd;
    Fl_Widget* m_pWidget;
};

// A control whose text is its label: a static text, a group box's caption.
class LabelPeer : public ControlPeer {
public:
    using ControlPeer::ControlPeer;
    void TextChanged() override;
};

// A push button: a label, and the dark frame of the default button, as on Windows.
class ButtonPeer : public LabelPeer {
public:
    ButtonPeer(HWND hWnd, Fl_Button* pButton) : LabelPeer(hWnd, pButton), m_pButton(pButton) {}
    void StateChanged() override;

private:
    Fl_Button* m_pButton;
};

// The report's text box: text, selection and scroll position reach the view, which
// shows them at once or at its first paint.
class EditPeer : public ControlPeer {
public:
    EditPeer(HWND hWnd, EditView* pView) : ControlPeer(hWnd, pView), m_pView(pView) {}
    // New text: the selection and the scroll position start anew with it.
    void TextChanged() override;
    void SelectionChanged() override;
    void ScrollChanged() override { m_pView->Show(EditView::kScroll); }
    int VisibleLines() const override { return m_pView->FullyVisibleLines(); }

private:
    EditView* m_pView;
};

// The device list: its lines and its selection.
class ListPeer : public ControlPeer {
public:
    ListPeer(ListBoxWindow* hWnd, ListView* pView)
        : ControlPeer(hWnd, pView), m_hList(hWnd), m_pView(pView) {}
    void SelectionChanged() override;
    void ItemsChanged() override;

private:
    ListBoxWindow* m_hList;
    ListView* m_pView;
};

}  // namespace platform
