/*
 * Carries changes of a window over to its FLTK widget. The methods are handed no values but read
 * them from the window, so the window must be updated before its peer is called. Except for a
 * dialog's focus, icon and place, TellAccessibility then passes the change on, after any widget
 * has been set.
 */
#include "platform/ui/linux/fltk/WidgetPeers.h"

#include <FL/Fl_Image.H>

#include <memory>
#include <string>
#include <vector>

#include "platform/access/Accessibility.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/linux/fltk/Picture.h"

namespace platform {

void DialogPeer::TextChanged() {
    // The UTF-8 string is a temporary, so the widget has to copy it.
    m_pView->copy_label(Cp1252ToUtf8(m_hWnd->Text()).c_str());
    TellAccessibility(&AccessibilityEvents::TextChanged, static_cast<HWND>(m_hWnd));
}

void DialogPeer::StateChanged() {
    TellAccessibility(&AccessibilityEvents::StateChanged, static_cast<HWND>(m_hWnd));
}

void DialogPeer::Focus() {
    m_pView->take_focus();
}

void DialogPeer::IconChanged() {
    // One icon group serves the big and the small icon: it is given to the window
    // manager once, in the sizes window lists, taskbars and switchers draw. The window
    // keeps copies of the images, so they are decoded here and let go.
    if (m_hWnd->m_pIcon == nullptr || m_hWnd->m_pIcon == m_pIconShown) {
        // No icon leaves the earlier one in place; the same icon, known by its pointer, is not
        // decoded again.
        return;
    }
    m_pIconShown = m_hWnd->m_pIcon;
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    for (size_t i = 0; i < m_pIconShown->nSizes; ++i) {
        const ImageResource& size = m_pIconShown->pSizes[i];
        if (size.nPixels == 16 || size.nPixels == 32 || size.nPixels == 48 || size.nPixels == 128) {
            if (auto picture = DecodedPicture(size)) {
                images.push_back(std::move(picture));
            }
        }
    }
    // These pointers only borrow from images, which must live until icons() returns.
    std::vector<const Fl_RGB_Image*> sizes;
    for (const auto& image : images) {
        sizes.push_back(image.get());
    }
    m_pView->icons(sizes.data(), static_cast<int>(sizes.size()));
}

void DialogPeer::Moved() {
    m_pView->PlaceFrame(m_hWnd->Rect().left, m_hWnd->Rect().top);
}

void ControlPeer::StateChanged() {
    // The call does not say which state changed, so both are applied each time.
    if (m_hWnd->IsEnabled()) {
        m_pWidget->activate();
    } else {
        m_pWidget->deactivate();
    }
    if (m_hWnd->IsVisible()) {
        m_pWidget->show();
    } else {
        m_pWidget->hide();
    }
    m_pWidget->redraw();
    TellAccessibility(&AccessibilityEvents::StateChanged, m_hWnd);
}

void ControlPeer::Focus() {
    m_pWidget->take_focus();
    TellAccessibility(&AccessibilityEvents::FocusMoved, m_hWnd);
}

void LabelPeer::TextChanged() {
    m_pWidget->copy_label(Cp1252ToUtf8(m_hWnd->Text()).c_str());
    m_pWidget->redraw();
    TellAccessibility(&AccessibilityEvents::TextChanged, m_hWnd);
}

void ButtonPeer::StateChanged() {
    // Set before the base call, which redraws the button.
    m_pButton->box(m_hWnd->IsDefaultButton() ? FL_BORDER_BOX : FL_UP_BOX);
    ControlPeer::StateChanged();
}

void EditPeer::TextChanged() {
    m_pView->Show(EditView::kAll);
    TellAccessibility(&AccessibilityEvents::TextChanged, m_hWnd);
}

void EditPeer::SelectionChanged() {
    m_pView->Show(EditView::kSelection);
    TellAccessibility(&AccessibilityEvents::SelectionChanged, m_hWnd);
}

void ListPeer::SelectionChanged() {
    m_pView->value(m_hList->Selection() + 1);
    TellAccessibility(&AccessibilityEvents::SelectionChanged, m_hWnd);
}

void ListPeer::ItemsChanged() {
    // Clearing also drops the browser's own selection; SelectionChanged or the next event in
    // ListView::handle sets it from the window.
    m_pView->clear();
    for (const std::string& item : m_hList->Items()) {
        m_pView->add(Cp1252ToUtf8(item).c_str());
    }
    TellAccessibility(&AccessibilityEvents::ItemsChanged, m_hWnd);
}

}  // namespace platform
