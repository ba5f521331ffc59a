// Dialog units become pixels by the screen's resolution (1.5 x 1.625 at 96 dpi), texts
// are converted from Windows-1252 to UTF-8 where they are drawn, and no text is ever
// interpreted: labels and list lines take '@' and format characters literally.
#include "FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/Dialog.h"
#include "platform/EditWindow.h"
#include "platform/ListBoxWindow.h"
#include "platform/MessageQueue.h"
#include "platform/Resources.h"
#include "platform/UiBackend.h"
#include "platform/WinMessages.h"

namespace platform {
namespace {

double g_dScale = 1.0;  // screen resolution / 96 dpi

int ScaledFontSize() {
    // The 8-point dialog font: 11 pixels at 96 dpi.
    return static_cast<int>(8.0 * 96.0 / 72.0 * g_dScale + 0.5);
}

int ToPixelsX(int nUnits) {
    return static_cast<int>(nUnits * DialogUnitX() + 0.5);
}
int ToPixelsY(int nUnits) {
    return static_cast<int>(nUnits * DialogUnitY() + 0.5);
}

// What a text box shows: UTF-8 with LF line ends (an edit control shows CR LF as one
// line break; a CR alone is not drawn).
std::string DisplayText(std::string_view cp1252) {
    std::string text;
    text.reserve(cp1252.size() + cp1252.size() / 8);
    size_t nStart = 0;
    // Converted in runs between CRs, so a large report is copied once.
    for (size_t nCR = cp1252.find('\r'); nStart < cp1252.size(); nCR = cp1252.find('\r', nStart)) {
        const size_t nEnd = nCR == std::string_view::npos ? cp1252.size() : nCR;
        text += Cp1252ToUtf8(cp1252.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return text;
}

// The byte offset in the shown text of a byte offset in the Windows-1252 text.
int DisplayOffset(const std::string& cp1252, int nOffset) {
    nOffset = std::clamp(nOffset, 0, static_cast<int>(cp1252.size()));
    int nDisplay = 0;
    for (int i = 0; i < nOffset; ++i) {
        const auto byte = static_cast<unsigned char>(cp1252[i]);
        if (byte == '\r') {
            continue;
        }
        nDisplay += static_cast<int>(Utf8LengthOfCp1252(byte));
    }
    return nDisplay;
}

void PostCommand(HWND hDialog, int nId, UINT nCode, HWND hControl) {
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nId), static_cast<WORD>(nCode)),
                 reinterpret_cast<LPARAM>(hControl));
}

// Where a window's widget is found, and the other way round.
std::map<HWND, Fl_Widget*>& Widgets() {
    static std::map<HWND, Fl_Widget*> widgets;
    return widgets;
}

HWND HandleOf(const Fl_Widget* pWidget) {
    for (const auto& [hWnd, pShown] : Widgets()) {
        if (pShown == pWidget) {
            return hWnd;
        }
    }
    return nullptr;
}

// The report's text box: read-only, both scroll bars, and the scroll messages of a thumb
// drag as Windows sends them: SB_THUMBTRACK while the thumb is held, SB_THUMBPOSITION
// and SB_ENDSCROLL when it is let go.
class EditView : public Fl_Text_Display {
public:
    EditView(HWND hWnd, int x, int y, int w, int h)
        : Fl_Text_Display(x, y, w, h), m_hWnd(hWnd), m_buffer() {
        buffer(&m_buffer);
        textfont(FL_COURIER);
        textsize(ScaledFontSize());
        scrollbar_width(static_cast<int>(17 * g_dScale + 0.5));
        box(FL_DOWN_BOX);
    }
    ~EditView() override { buffer(nullptr); }

    Fl_Text_Buffer& Buffer() { return m_buffer; }

    int handle(int event) override {
        if (event == FL_PUSH) {
            m_nDragging = OnThumb(mVScrollBar) ? WM_VSCROLL : OnThumb(mHScrollBar) ? WM_HSCROLL : 0;
            if (m_nDragging != 0) {
                const int nResult = Fl_Text_Display::handle(event);
                // The rest of the drag comes here, not to the scroll bar, so that its end
                // is seen; the scroll bar still gets every event.
                Fl::pushed(this);
                SendScroll(SB_THUMBTRACK);
                return nResult;
            }
        }
        if ((event == FL_DRAG || event == FL_RELEASE) && m_nDragging != 0) {
            DraggedBar()->handle(event);
            if (event == FL_DRAG) {
                SendScroll(SB_THUMBTRACK);
            } else {
                SendScroll(SB_THUMBPOSITION);
                SendScroll(SB_ENDSCROLL);
                m_nDragging = 0;
            }
            return 1;
        }
        if (event == FL_KEYBOARD && Fl::event_state(FL_CTRL) && Fl::event_key() == 'c') {
            CopySelection();
            return 1;
        }
        return Fl_Text_Display::handle(event);
    }

private:
    // True when the mouse went down on the scroll bar's thumb, not its arrows or trough.
    static bool OnThumb(Fl_Scrollbar* pBar) {
        if (pBar == nullptr || !pBar->visible() || !Fl::event_inside(pBar)) {
            return false;
        }
        const bool bVertical = pBar->type() == FL_VERTICAL;
        const int nLength = bVertical ? pBar->h() : pBar->w();
        const int nArrow = bVertical ? pBar->w() : pBar->h();
        const int nTrack = nLength - 2 * nArrow;
        if (nTrack <= 0) {
            return false;
        }
        const int nThumb = std::max(
            static_cast<int>(pBar->slider_size() * static_cast<float>(nTrack) + 0.5f), nArrow / 2);
        const double dRange = pBar->maximum() - pBar->minimum();
        const double dFraction = dRange != 0 ? (pBar->value() - pBar->minimum()) / dRange : 0.0;
        const int nStart = nArrow + static_cast<int>(dFraction * (nTrack - nThumb) + 0.5);
        const int nAt = bVertical ? Fl::event_y() - pBar->y() : Fl::event_x() - pBar->x();
        return nAt >= nStart - 1 && nAt <= nStart + nThumb + 1;
    }

    Fl_Scrollbar* DraggedBar() const {
        return m_nDragging == WM_VSCROLL ? mVScrollBar : mHScrollBar;
    }

    void SendScroll(UINT nCode) {
        const auto nPosition =
            static_cast<WORD>(std::max(0, static_cast<int>(DraggedBar()->value())));
        SendMessageA(m_hWnd, m_nDragging, MAKEWPARAM(static_cast<WORD>(nCode), nPosition), 0);
    }

    void CopySelection() {
        char* pszSelection = m_buffer.selection_text();
        if (pszSelection != nullptr && *pszSelection != '\0') {
            Fl::copy(pszSelection, static_cast<int>(std::strlen(pszSelection)), 1);
        }
        std::free(pszSelection);
    }

    HWND m_hWnd;
    Fl_Text_Buffer m_buffer;
    UINT m_nDragging = 0;
};

class DialogView : public Fl_Double_Window {
public:
    DialogView(HWND hWnd, int w, int h) : Fl_Double_Window(w, h), m_hWnd(hWnd) {
        callback(
            [](Fl_Widget*, void* pData) {
                // The close box: the platform's dialog handling asks for Cancel.
                PostMessageA(static_cast<HWND>(pData), WM_CLOSE, 0, 0);
            },
            hWnd);
    }
    HWND Handle() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// Mirrors a window's state into its widget.
class WidgetPeer : public WindowPeer {
public:
    WidgetPeer(HWND hWnd, Fl_Widget* pWidget) : m_hWnd(hWnd), m_pWidget(pWidget) {}

    void TextChanged() override {
        if (m_hWnd->Kind() == WindowKind::Edit) {
            auto* pEdit = static_cast<EditView*>(m_pWidget);
            pEdit->Buffer().text(DisplayText(m_hWnd->Text()).c_str());
            // While a search holds the thread, what it writes is drawn at once.
            Fl::flush();
            return;
        }
        const std::string utf8 = Cp1252ToUtf8(m_hWnd->Text());
        switch (m_hWnd->Kind()) {
            case WindowKind::Dialog:
                m_pWidget->copy_label(utf8.c_str());
                break;
            case WindowKind::Edit:
            case WindowKind::ListBox:
            case WindowKind::Picture:
                break;
            case WindowKind::GroupBox: {
                // The caption covers the frame's line just as wide as its text.
                m_pWidget->copy_label(utf8.c_str());
                int nWidth = 0, nHeight = 0;
                m_pWidget->measure_label(nWidth, nHeight);
                m_pWidget->size(utf8.empty() ? 0 : nWidth + 6, m_pWidget->h());
                m_pWidget->redraw();
                break;
            }
            default:
                m_pWidget->copy_label(utf8.c_str());
                m_pWidget->redraw();
                break;
        }
    }

    void StateChanged() override {
        if (m_hWnd->Kind() == WindowKind::Dialog) {
            return;  // a modal child keeps input away from its owner
        }
        if (m_hWnd->m_bEnabled) {
            m_pWidget->activate();
        } else {
            m_pWidget->deactivate();
        }
        if (m_hWnd->m_bVisible) {
            m_pWidget->show();
        } else {
            m_pWidget->hide();
        }
        if (m_hWnd->Kind() == WindowKind::Button) {
            // The default push button carries a dark frame, as on Windows.
            m_pWidget->box(m_hWnd->m_bDefaultButton ? FL_BORDER_BOX : FL_UP_BOX);
        }
        m_pWidget->redraw();
    }

    void SelectionChanged() override {
        if (m_hWnd->Kind() == WindowKind::Edit) {
            auto* pEdit = static_cast<EditView*>(m_pWidget);
            const auto* pModel = static_cast<const EditWindow*>(m_hWnd);
            const std::string& text = m_hWnd->Text();
            // After a flush nothing is selected: one offset serves both ends.
            const int nEnd = DisplayOffset(text, pModel->SelectionEnd());
            const int nStart = pModel->SelectionStart() == pModel->SelectionEnd()
                                   ? nEnd
                                   : DisplayOffset(text, pModel->SelectionStart());
            if (nStart == nEnd) {
                pEdit->Buffer().unselect();
            } else {
                pEdit->Buffer().select(nStart, nEnd);
            }
            pEdit->insert_position(nEnd);
        } else if (m_hWnd->Kind() == WindowKind::ListBox) {
            auto* pList = static_cast<Fl_Hold_Browser*>(m_pWidget);
            pList->value(static_cast<const ListBoxWindow*>(m_hWnd)->Selection() + 1);
        }
    }

    void ScrollChanged() override {
        if (m_hWnd->Kind() == WindowKind::Edit) {
            auto* pEdit = static_cast<EditView*>(m_pWidget);
            pEdit->scroll(static_cast<const EditWindow*>(m_hWnd)->FirstVisibleLine() + 1, 0);
            Fl::flush();
        }
    }

    void ItemsChanged() override {
        auto* pList = static_cast<Fl_Hold_Browser*>(m_pWidget);
        pList->clear();
        for (const std::string& item : static_cast<const ListBoxWindow*>(m_hWnd)->Items()) {
            pList->add(Cp1252ToUtf8(item).c_str());
        }
    }

    void Focus() override { m_pWidget->take_focus(); }

    void IconChanged() override {
        const auto* pDialog = static_cast<const DialogWindow*>(m_hWnd);
        if (pDialog->m_pIcon == nullptr) {
            return;
        }
        m_icons.clear();
        std::vector<const Fl_RGB_Image*> sizes;
        for (size_t i = 0; i < pDialog->m_pIcon->nSizes; ++i) {
            const ImageResource& size = pDialog->m_pIcon->pSizes[i];
            m_icons.push_back(
                std::make_unique<Fl_PNG_Image>(nullptr, size.pData, static_cast<int>(size.nSize)));
            sizes.push_back(m_icons.back().get());
        }
        static_cast<Fl_Window*>(m_pWidget)->icons(sizes.data(), static_cast<int>(sizes.size()));
    }

    void Moved() override {
        if (m_hWnd->Kind() == WindowKind::Dialog) {
            m_pWidget->position(m_hWnd->m_rect.left, m_hWnd->m_rect.top);
        }
    }

private:
    HWND m_hWnd;
    Fl_Widget* m_pWidget;
    std::vector<std::unique_ptr<Fl_PNG_Image>> m_icons;
};

struct View {
    DialogView* pWindow;
    std::vector<HWND> windows;  // the dialog and its controls
    std::vector<std::unique_ptr<WidgetPeer>> peers;
    std::vector<std::unique_ptr<Fl_Image>> images;
};

Fl_Widget* MakeWidget(HWND hDialog, HWND hControl, const DialogControl& control, View& view) {
    const int x = ToPixelsX(control.x);
    const int y = ToPixelsY(control.y);
    const int w = ToPixelsX(control.cx);
    const int h = ToPixelsY(control.cy);
    Fl_Widget* pWidget = nullptr;
    switch (control.kind) {
        case WindowKind::Button: {
            auto* pButton = new Fl_Button(x, y, w, h);
            pButton->callback(
                [](Fl_Widget* pButtonWidget, void* pData) {
                    HWND hButton = HandleOf(pButtonWidget);
                    PostCommand(static_cast<HWND>(pData), hButton->Id(), BN_CLICKED, hButton);
                },
                hDialog);
            pWidget = pButton;
            break;
        }
        case WindowKind::Edit:
            pWidget = new EditView(hControl, x, y, w, h);
            break;
        case WindowKind::ListBox: {
            auto* pList = new Fl_Hold_Browser(x, y, w, h);
            pList->format_char(0);  // device text is shown literally
            pList->column_char(0);
            pList->textsize(ScaledFontSize());
            pList->has_scrollbar(Fl_Browser_::VERTICAL_ALWAYS);
            pList->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
            pList->callback(
                [](Fl_Widget* pListWidget, void* pData) {
                    auto* pBrowser = static_cast<Fl_Hold_Browser*>(pListWidget);
                    auto* hList = static_cast<ListBoxWindow*>(HandleOf(pListWidget));
                    if (pBrowser->value() == 0) {
                        return;
                    }
                    const int nIndex = pBrowser->value() - 1;
                    if (nIndex != hList->Selection()) {
                        hList->NoteSelection(nIndex);
                        PostCommand(static_cast<HWND>(pData), hList->Id(), LBN_SELCHANGE, hList);
                    }
                    if (Fl::event() == FL_RELEASE && Fl::event_clicks() > 0) {
                        PostCommand(static_cast<HWND>(pData), hList->Id(), LBN_DBLCLK, hList);
                    }
                },
                hDialog);
            pWidget = pList;
            break;
        }
        case WindowKind::GroupBox: {
            // The frame runs through the middle of the caption's line.
            const int nHalfLine = ToPixelsY(4);
            new Fl_Box(FL_ENGRAVED_FRAME, x, y + nHalfLine, w, h - nHalfLine, nullptr);
            auto* pCaption = new Fl_Box(x + ToPixelsX(4), y, 0, 2 * nHalfLine);
            pCaption->box(FL_FLAT_BOX);
            pCaption->align(FL_ALIGN_CENTER);
            pWidget = pCaption;
            break;
        }
        case WindowKind::Picture: {
            auto* pBox = new Fl_Box(x, y, w, h);
            const ImageResource* pImage = FindImage(control.nImageId);
            if (pImage != nullptr) {
                // A bitmap keeps its own pixels, whatever the screen's resolution.
                auto image = std::make_unique<Fl_PNG_Image>(nullptr, pImage->pData,
                                                            static_cast<int>(pImage->nSize));
                pBox->image(image.get());
                pBox->size(image->w(), image->h());
                view.images.push_back(std::move(image));
            }
            pBox->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
            pWidget = pBox;
            break;
        }
        case WindowKind::Static:
        case WindowKind::Dialog:
            pWidget = new Fl_Box(x, y, w, h);
            pWidget->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
            break;
    }
    pWidget->labelsize(ScaledFontSize());
    pWidget->clear_visible_focus();
    if ((control.dwStyle & WS_TABSTOP) != 0) {
        pWidget->set_visible_focus();
    }
    return pWidget;
}

// The character code of a key as WM_CHAR carries it: Ctrl+letter is 1 to 26, other
// text its Windows-1252 byte; 0 for keys that type nothing.
UINT CharCodeOfKey() {
    const int nKey = Fl::event_key();
    if (Fl::event_state(FL_CTRL) && nKey >= 'a' && nKey <= 'z') {
        return static_cast<UINT>(nKey - 'a' + 1);
    }
    const char* pszText = Fl::event_text();
    if (Fl::event_length() == 0 || pszText == nullptr) {
        return 0;
    }
    int nLength = 0;
    const unsigned nCodePoint = fl_utf8decode(pszText, pszText + Fl::event_length(), &nLength);
    return nCodePoint < 0x100 ? nCodePoint : 0;
}

class FltkBackend : public UiBackend {
public:
    void CreateView(HWND hDialog) override {
        const auto* pDialog = static_cast<const DialogWindow*>(hDialog);
        const DialogTemplate* pTemplate = pDialog->Template();
        View view;
        const int w = ToPixelsX(pTemplate->cx);
        const int h = ToPixelsY(pTemplate->cy);
        view.pWindow = new DialogView(hDialog, w, h);
        view.pWindow->labelsize(ScaledFontSize());
        Attach(hDialog, view.pWindow, view);
        size_t nControl = 0;
        for (const auto& child : hDialog->Children()) {
            Fl_Widget* pWidget =
                MakeWidget(hDialog, child.get(), pTemplate->controls[nControl++], view);
            Attach(child.get(), pWidget, view);
        }
        view.pWindow->end();

        // A new dialog stands in the middle of the screen's work area.
        int nX = 0, nY = 0, nW = 0, nH = 0;
        Fl::screen_work_area(nX, nY, nW, nH);
        hDialog->m_rect = {nX + (nW - w) / 2, nY + (nH - h) / 2, 0, 0};
        hDialog->m_rect.right = hDialog->m_rect.left + w;
        hDialog->m_rect.bottom = hDialog->m_rect.top + h;
        view.pWindow->position(hDialog->m_rect.left, hDialog->m_rect.top);
        for (auto& peer : view.peers) {
            peer->TextChanged();
            peer->StateChanged();
        }
        m_views[hDialog] = std::move(view);
    }

    void ShowView(HWND hDialog) override {
        const auto it = m_views.find(hDialog);
        if (it == m_views.end()) {
            return;
        }
        DialogView* pWindow = it->second.pWindow;
        if (hDialog->OwnerWindow() != nullptr) {
            pWindow->set_modal();
        }
        pWindow->show();
        if (HWND hFocus = GetFocus(); hFocus != nullptr && Widgets().count(hFocus) != 0) {
            Widgets()[hFocus]->take_focus();
        }
        Fl::flush();
    }

    void DestroyView(HWND hDialog) override {
        const auto it = m_views.find(hDialog);
        if (it == m_views.end()) {
            return;
        }
        for (HWND hWnd : it->second.windows) {
            Widgets().erase(hWnd);
            if (IsWindow(hWnd)) {  // a control may have been destroyed on its own
                hWnd->m_pPeer = nullptr;
            }
        }
        it->second.pWindow->hide();
        delete it->second.pWindow;
        m_views.erase(it);
        Fl::flush();
    }

    void WaitForEvents() override { Fl::wait(); }

    void SetPointerShape(PointerShape pointer) override {
        for (auto& [hDialog, view] : m_views) {
            view.pWindow->cursor(pointer == PointerShape::Wait ? FL_CURSOR_WAIT
                                                               : FL_CURSOR_DEFAULT);
        }
        Fl::flush();
    }

private:
    static void Attach(HWND hWnd, Fl_Widget* pWidget, View& view) {
        view.peers.push_back(std::make_unique<WidgetPeer>(hWnd, pWidget));
        hWnd->m_pPeer = view.peers.back().get();
        view.windows.push_back(hWnd);
        Widgets()[hWnd] = pWidget;
    }

    std::map<HWND, View> m_views;
};

// Every event passes here before FLTK handles it: typed characters become WM_CHAR
// messages for the focused window (and still reach the widget), Enter and Esc become
// the dialog's commands, and the focus the user moves is noted.
int DispatchEvent(int event, Fl_Window* pWindow) {
    if (event == FL_KEYBOARD && pWindow != nullptr) {
        auto* pDialogView = dynamic_cast<DialogView*>(pWindow);
        HWND hDialog = pDialogView != nullptr ? pDialogView->Handle() : nullptr;
        const int nKey = Fl::event_key();
        if (hDialog != nullptr && nKey == FL_Escape) {
            PostCommand(hDialog, IDCANCEL, BN_CLICKED, nullptr);
            return 1;
        }
        if (hDialog != nullptr && (nKey == FL_Enter || nKey == FL_KP_Enter)) {
            // Enter presses the focused push button, else the default one, else OK.
            HWND hFocus = HandleOf(Fl::focus());
            int nId = IDOK;
            if (hFocus != nullptr && hFocus->Kind() == WindowKind::Button) {
                nId = hFocus->Id();
            } else {
                for (const auto& child : hDialog->Children()) {
                    if (child->m_bDefaultButton) {
                        nId = child->Id();
                    }
                }
            }
            PostCommand(hDialog, nId, BN_CLICKED, nullptr);
            return 1;
        }
        if (const UINT nChar = CharCodeOfKey(); nChar != 0) {
            HWND hTarget = HandleOf(Fl::focus());
            PostMessageA(hTarget != nullptr ? hTarget : hDialog, WM_CHAR, nChar, 0);
        }
    }
    const int nResult = Fl::handle_(event, pWindow);
    if (HWND hFocus = HandleOf(Fl::focus()); hFocus != nullptr) {
        NoteFocus(hFocus);
    }
    return nResult;
}

}  // namespace

double DialogUnitX() {
    return 1.5 * g_dScale;
}

double DialogUnitY() {
    return 1.625 * g_dScale;
}

void* FltkWidgetOf(HWND hWnd) {
    const auto it = Widgets().find(hWnd);
    return it != Widgets().end() ? it->second : nullptr;
}

bool InstallFltkBackend() {
    fl_open_display();
    if (fl_display == nullptr) {
        return false;
    }
    // The resolution the desktop asks for (Xft.dpi) is taken as it is. The X screen's
    // own figure comes from the monitor's physical size, so it is rounded to the steps
    // of 25 % in which Windows scales (a 100-dpi screen counts as 96 dpi).
    double dScale = 0;
    if (const char* pszDpi = XGetDefault(fl_display, "Xft", "dpi")) {
        dScale = std::atof(pszDpi) / 96.0;
    }
    if (dScale <= 0) {
        float fHorizontal = 0, fVertical = 0;
        Fl::screen_dpi(fHorizontal, fVertical);
        dScale = std::round(fVertical / 96.0 * 4.0) / 4.0;
    }
    g_dScale = dScale >= 0.75 && dScale <= 5.0 ? dScale : 1.0;
    FL_NORMAL_SIZE = ScaledFontSize();
    Fl::scheme("gtk+");
    Fl::event_dispatch(DispatchEvent);
    static FltkBackend backend;
    SetUiBackend(&backend);
    return true;
}

}  // namespace platform
