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
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <array>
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
#include "platform/MessageQueue.h"
#include "platform/Resources.h"
#include "platform/WinMessages.h"
#include "platform/linux/DialogWindow.h"
#include "platform/linux/EditWindow.h"
#include "platform/linux/ListBoxWindow.h"
#include "platform/linux/UiBackend.h"

namespace platform {
namespace {

double g_dScale = 1.0;  // screen resolution / 96 dpi

int ScaledFontSize() {
    // The 8-point dialog font: 11 pixels at 96 dpi.
    return static_cast<int>(8.0 * 96.0 / 72.0 * g_dScale + 0.5);
}

// Every scroll bar as wide as the system's: 17 pixels at 96 dpi.
int ScaledScrollBarWidth() {
    return static_cast<int>(17 * g_dScale + 0.5);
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
    // What of the control's state the view has yet to show.
    enum Stale : unsigned { kText = 1, kSelection = 2, kScroll = 4, kAll = 7 };

    EditView(HWND hWnd, int x, int y, int w, int h)
        : Fl_Text_Display(x, y, w, h), m_hWnd(hWnd), m_buffer() {
        // The template gives the dialog's font to every control, the report included.
        textfont(FL_HELVETICA);
        textsize(ScaledFontSize());
        scrollbar_width(ScaledScrollBarWidth());
        box(FL_DOWN_BOX);
    }
    ~EditView() override { buffer(nullptr); }

    // Shows a change of the control at once while the window is on the screen (a search
    // that holds the thread has each of its lines drawn as it writes it); before that,
    // at the first paint: laying out text loads the font, which need not delay the
    // window's appearance.
    void Show(unsigned nStale) {
        m_nStale |= nStale;
        if (window()->shown()) {
            Apply();
            // A new selection alone waits for the next drawing, as nothing moves.
            if (nStale != kSelection) {
                Fl::flush();
            }
        }
    }

    // Lines that fit in the view whole, as an edit control counts them.
    int FullyVisibleLines() const { return mMaxsize > 0 ? std::max(1, text_area.h / mMaxsize) : 1; }

    int handle(int event) override {
        if (buffer() == nullptr) {
            return 0;  // not drawn yet
        }
        if (event == FL_PUSH) {
            m_nDragging = OnThumb(mVScrollBar) ? WM_VSCROLL : OnThumb(mHScrollBar) ? WM_HSCROLL : 0;
            if (m_nDragging != 0) {
                const int nResult = Fl_Text_Display::handle(event);
                // The rest of the drag comes here, not to the scroll bar, so that its end
                // is seen; the scroll bar still gets every event.
                Fl::pushed(this);
                m_dPressedValue = DraggedBar()->value();
                m_bThumbMoved = false;
                return nResult;
            }
        }
        if ((event == FL_DRAG || event == FL_RELEASE) && m_nDragging != 0) {
            DraggedBar()->handle(event);
            // A press on the thumb is no drag until the thumb moves.
            m_bThumbMoved = m_bThumbMoved || DraggedBar()->value() != m_dPressedValue;
            if (event == FL_DRAG) {
                if (m_bThumbMoved) {
                    SendScroll(SB_THUMBTRACK);
                }
            } else {
                SendScroll(SB_THUMBPOSITION);
                SendScroll(SB_ENDSCROLL);
                m_nDragging = 0;
            }
            NoteFirstVisibleLine();
            return 1;
        }
        if (event == FL_KEYBOARD && Fl::event_state(FL_CTRL) && Fl::event_key() == 'c') {
            CopySelection(1);
            return 1;
        }
        const int nResult = Fl_Text_Display::handle(event);
        if (event == FL_RELEASE && m_buffer.selected()) {
            CopySelection(0);
        }
        NoteFirstVisibleLine();
        return nResult;
    }

    void draw() override {
        Apply();
        Fl_Text_Display::draw();
        NoteFirstVisibleLine();
    }

private:
    void Apply() {
        if (m_nStale == 0 || !IsWindow(m_hWnd)) {
            return;
        }
        const auto* pModel = static_cast<const EditWindow*>(m_hWnd);
        const std::string& text = pModel->Text();
        if (buffer() == nullptr) {
            buffer(&m_buffer);
        }
        if ((m_nStale & kText) != 0) {
            m_buffer.text(DisplayText(text).c_str());
        }
        if ((m_nStale & kSelection) != 0) {
            // After a flush nothing is selected: one offset serves both ends.
            const int nEnd = DisplayOffset(text, pModel->SelectionEnd());
            const int nStart = pModel->SelectionStart() == pModel->SelectionEnd()
                                   ? nEnd
                                   : DisplayOffset(text, pModel->SelectionStart());
            if (nStart == nEnd) {
                m_buffer.unselect();
            } else {
                m_buffer.select(nStart, nEnd);
                CopySelection(0);  // offered for a middle click, as X text views do
            }
            insert_position(nEnd);
        }
        if ((m_nStale & kScroll) != 0) {
            // A scroll asked for before the view knew its height stops at the end too.
            const int nLast = std::max(0, pModel->LineCount() - FullyVisibleLines());
            scroll(std::min(pModel->FirstVisibleLine(), nLast) + 1, 0);
        }
        m_nStale = 0;
    }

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

    // The user scrolls the view on screen; the control's first visible line follows.
    void NoteFirstVisibleLine() {
        if (IsWindow(m_hWnd)) {
            static_cast<EditWindow*>(m_hWnd)->NoteFirstVisibleLine(std::max(0, mTopLineNum - 1));
        }
    }

    // Clipboard 1 is the one Ctrl+V pastes, 0 the primary selection.
    void CopySelection(int nClipboard) {
        char* pszSelection = m_buffer.selection_text();
        if (pszSelection != nullptr && *pszSelection != '\0') {
            Fl::copy(pszSelection, static_cast<int>(std::strlen(pszSelection)), nClipboard);
        }
        std::free(pszSelection);
    }

    HWND m_hWnd;
    Fl_Text_Buffer m_buffer;
    unsigned m_nStale = kAll;
    UINT m_nDragging = 0;
    double m_dPressedValue = 0;
    bool m_bThumbMoved = false;
};

// The device list: keeps its selection when a click hits no line, and takes the keys a
// Windows list box takes (arrows, Home, End, Page Up, Page Down, a line's first letter).
class ListView : public Fl_Hold_Browser {
public:
    ListView(HWND hWnd, int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h), m_hWnd(hWnd) {
        format_char(0);  // device text is shown literally
        column_char(0);
        textsize(ScaledFontSize());
        scrollbar_size(ScaledScrollBarWidth());
        has_scrollbar(Fl_Browser_::VERTICAL_ALWAYS);
        when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
    }

    int handle(int event) override {
        if (event == FL_KEYBOARD && size() > 0) {
            if (const int nLine = LineForKey(); nLine != 0) {
                select(nLine);
                if (!displayed(nLine)) {
                    bottomline(nLine);
                }
                do_callback();
                return 1;
            }
        }
        const int nResult = Fl_Hold_Browser::handle(event);
        // A click below the last line leaves the selection as it was.
        const int nSelection = static_cast<const ListBoxWindow*>(m_hWnd)->Selection();
        if (value() == 0 && nSelection >= 0 && nSelection < size()) {
            value(nSelection + 1);
        }
        return nResult;
    }

private:
    // The line (from 1) that a navigation key selects; 0 for other keys.
    int LineForKey() {
        const int nCurrent = std::max(1, value());
        const int nPage = std::max(1, (h() - Fl::box_dh(box())) / std::max(1, incr_height()));
        switch (Fl::event_key()) {
            case FL_Home:
                return 1;
            case FL_End:
                return size();
            case FL_Page_Up:
                return std::max(1, nCurrent - (nPage - 1));
            case FL_Page_Down:
                return std::min(size(), nCurrent + (nPage - 1));
            default:
                break;
        }
        if (Fl::event_state(FL_CTRL | FL_ALT | FL_META) != 0 || Fl::event_length() != 1) {
            return 0;
        }
        // The next line after the selected one whose text begins with the typed letter.
        const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        const auto typed = static_cast<unsigned char>(Fl::event_text()[0]);
        if (typed <= ' ') {
            return 0;
        }
        const auto& items = static_cast<const ListBoxWindow*>(m_hWnd)->Items();
        const int nCount = static_cast<int>(items.size());
        for (int i = 1; i <= nCount; ++i) {
            const int nIndex = (value() - 1 + i) % nCount;  // from the start without one
            const std::string& item = items[nIndex];
            if (!item.empty() && fold(static_cast<unsigned char>(item[0])) == fold(typed)) {
                return nIndex + 1;
            }
        }
        return 0;
    }

    HWND m_hWnd;
};

// The window manager's frame around a window: left, right, top and bottom, in pixels.
struct FrameExtents {
    int l = 0, r = 0, t = 0, b = 0;
};

// The frame of the last window the window manager framed: a window that is not on the
// screen yet will get the same frame (all dialogs are framed alike), none without a
// window manager.
FrameExtents g_lastFrame;

FrameExtents FrameOf(Fl_Window* pWindow) {
    if (!pWindow->shown()) {
        return g_lastFrame;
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
        g_lastFrame = {static_cast<int>(pValues[0]), static_cast<int>(pValues[1]),
                       static_cast<int>(pValues[2]), static_cast<int>(pValues[3])};
    }
    if (pData != nullptr) {
        XFree(pData);
    }
    return g_lastFrame;
}

// A dialog's window. Its rectangle (GetWindowRect) is the outer one, frame included, as
// on Windows; a position given to the window manager is the frame's top-left corner.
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

    // Puts the frame's top-left corner at x, y. FLTK asks the window manager for the
    // place of the window itself (static gravity), so that lies inside the frame.
    void PlaceFrame(int x, int y) {
        const FrameExtents frame = FrameOf(this);
        m_bPlacing = true;
        position(x + frame.l, y + frame.t);
        m_bPlacing = false;
    }

    // The rectangle a window of this size would have with its frame, at x, y.
    RECT OuterRect(int x, int y) {
        const FrameExtents frame = FrameOf(this);
        return {x, y, x + w() + frame.l + frame.r, y + h() + frame.t + frame.b};
    }

    // The window manager and the user move the window; its rectangle follows, so that
    // GetWindowRect gives the place where the window is.
    void resize(int x, int y, int w, int h) override {
        Fl_Double_Window::resize(x, y, w, h);
        if (m_bPlacing || !shown() || !IsWindow(m_hWnd)) {
            return;  // the rectangle already says where the frame goes
        }
        const FrameExtents frame = FrameOf(this);
        m_hWnd->m_rect = {x - frame.l, y - frame.t, x + w + frame.r, y + h + frame.b};
    }

private:
    HWND m_hWnd;
    bool m_bPlacing = false;
};

// Mirrors a window's state into its widget.
class WidgetPeer : public WindowPeer {
public:
    WidgetPeer(HWND hWnd, Fl_Widget* pWidget) : m_hWnd(hWnd), m_pWidget(pWidget) {}

    void TextChanged() override {
        if (m_hWnd->Kind() == WindowKind::Edit) {
            // New text: the selection and the scroll position start anew with it.
            static_cast<EditView*>(m_pWidget)->Show(EditView::kAll);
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
            static_cast<EditView*>(m_pWidget)->Show(EditView::kSelection);
        } else if (m_hWnd->Kind() == WindowKind::ListBox) {
            auto* pList = static_cast<Fl_Hold_Browser*>(m_pWidget);
            pList->value(static_cast<const ListBoxWindow*>(m_hWnd)->Selection() + 1);
        }
    }

    void ScrollChanged() override {
        if (m_hWnd->Kind() == WindowKind::Edit) {
            static_cast<EditView*>(m_pWidget)->Show(EditView::kScroll);
        }
    }

    int VisibleLines() const override {
        return m_hWnd->Kind() == WindowKind::Edit
                   ? static_cast<const EditView*>(m_pWidget)->FullyVisibleLines()
                   : 1;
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
        // One icon group serves the big and the small icon: it is given to the window
        // manager once, in the sizes window lists, taskbars and switchers draw. The
        // window keeps copies of the images, so they are decoded here and let go.
        const auto* pDialog = static_cast<const DialogWindow*>(m_hWnd);
        if (pDialog->m_pIcon == nullptr || pDialog->m_pIcon == m_pIconShown) {
            return;
        }
        m_pIconShown = pDialog->m_pIcon;
        std::vector<std::unique_ptr<Fl_RGB_Image>> images;
        for (size_t i = 0; i < m_pIconShown->nSizes; ++i) {
            const ImageResource& size = m_pIconShown->pSizes[i];
            if (size.nPixels == 16 || size.nPixels == 32 || size.nPixels == 48 ||
                size.nPixels == 128) {
                images.push_back(std::make_unique<Fl_PNG_Image>(nullptr, size.pData,
                                                                static_cast<int>(size.nSize)));
            }
        }
        std::vector<const Fl_RGB_Image*> sizes;
        for (const auto& image : images) {
            sizes.push_back(image.get());
        }
        static_cast<Fl_Window*>(m_pWidget)->icons(sizes.data(), static_cast<int>(sizes.size()));
    }

    void Moved() override {
        if (m_hWnd->Kind() == WindowKind::Dialog) {
            static_cast<DialogView*>(m_pWidget)->PlaceFrame(m_hWnd->m_rect.left,
                                                            m_hWnd->m_rect.top);
        }
    }

private:
    HWND m_hWnd;
    Fl_Widget* m_pWidget;
    const IconResource* m_pIconShown = nullptr;
};

struct View {
    DialogView* pWindow;
    std::vector<HWND> windows;  // the dialog and its controls
    std::vector<std::unique_ptr<WidgetPeer>> peers;
    std::vector<std::unique_ptr<Fl_Image>> images;
};

// A group box's caption: it covers the frame's line just as wide as its text. It is
// measured when it is drawn, so that loading the font waits for the first paint.
class GroupCaption : public Fl_Box {
public:
    GroupCaption(int x, int y, int nMaxWidth, int h) : Fl_Box(x, y, 0, h), m_nMaxWidth(nMaxWidth) {
        box(FL_FLAT_BOX);
        align(FL_ALIGN_CENTER);
    }

    void draw() override {
        int nWidth = 0, nHeight = 0;
        if (label() != nullptr && *label() != '\0') {
            measure_label(nWidth, nHeight);
            nWidth += 6;
        }
        size(std::min(nWidth, m_nMaxWidth), h());
        Fl_Box::draw();
    }

private:
    int m_nMaxWidth;
};

// A bitmap keeps its own pixels on a screen of normal resolution. From 150 % on, a
// bitmap that has a double-resolution rendering is drawn from it at the screen's scale,
// so it fills the place the dialog's layout (in dialog units) gives it.
Fl_Image* LoadPicture(const ImageResource& image, View& view) {
    const bool bLarge = g_dScale >= 1.5 && image.pDoubleResolution != nullptr;
    const ImageResource& source = bLarge ? *image.pDoubleResolution : image;
    auto decoded =
        std::make_unique<Fl_PNG_Image>(nullptr, source.pData, static_cast<int>(source.nSize));
    if (bLarge) {
        const int w = static_cast<int>(decoded->w() / 2.0 * g_dScale + 0.5);
        const int h = static_cast<int>(decoded->h() / 2.0 * g_dScale + 0.5);
        Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
        view.images.emplace_back(decoded->copy(w, h));
    } else {
        view.images.push_back(std::move(decoded));
    }
    return view.images.back().get();
}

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
            auto* pList = new ListView(hControl, x, y, w, h);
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
            pWidget = new GroupCaption(x + ToPixelsX(4), y, w - ToPixelsX(8), 2 * nHalfLine);
            break;
        }
        case WindowKind::Picture: {
            auto* pBox = new Fl_Box(x, y, w, h);
            const ImageResource* pImage = FindImage(control.nImageId);
            if (pImage != nullptr) {
                pBox->image(LoadPicture(*pImage, view));
                pBox->size(pBox->image()->w(), pBox->image()->h());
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

// The desktop's busy pointer as one still picture. Its theme animates it in dozens of
// frames (4 MB in Adwaita), and loading them all held the first search back by more than
// 10 ms. The still pointer is the price: the X server would have animated the other one
// during the search. None without a cursor theme: FLTK's own watch is cheap then.
Cursor WaitCursor() {
    static const Cursor s_cursor = [] {
        XcursorImage* pImage = XcursorLibraryLoadImage("watch", XcursorGetTheme(fl_display),
                                                       XcursorGetDefaultSize(fl_display));
        if (pImage == nullptr) {
            return static_cast<Cursor>(None);
        }
        const Cursor cursor = XcursorImageLoadCursor(fl_display, pImage);
        XcursorImageDestroy(pImage);
        return cursor;
    }();
    return s_cursor;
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
        // A dialog has a fixed size: no sizing border, no maximise box.
        view.pWindow->size_range(w, h, w, h);
        view.pWindow->labelsize(ScaledFontSize());
        Attach(hDialog, view.pWindow, view);
        size_t nControl = 0;
        for (const auto& child : hDialog->Children()) {
            Fl_Widget* pWidget =
                MakeWidget(hDialog, child.get(), pTemplate->controls[nControl++], view);
            Attach(child.get(), pWidget, view);
        }
        view.pWindow->end();

        // A new dialog stands, frame and all, in the middle of the screen's work area.
        int nX = 0, nY = 0, nW = 0, nH = 0;
        Fl::screen_work_area(nX, nY, nW, nH);
        const RECT outer = view.pWindow->OuterRect(0, 0);
        hDialog->m_rect =
            view.pWindow->OuterRect(nX + (nW - outer.right) / 2, nY + (nH - outer.bottom) / 2);
        view.pWindow->PlaceFrame(hDialog->m_rect.left, hDialog->m_rect.top);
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
        // Drawn whole before the dialog's first posted command runs: that command may
        // hold the thread for seconds (the search), and an undrawn window looks hung.
        // Drawn means on the screen: the X server has done the drawing, not just
        // received it.
        pWindow->wait_for_expose();
        Fl::flush();
        XSync(fl_display, False);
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
    void TakePendingEvents() override { Fl::check(); }

    void SetPointerShape(PointerShape pointer) override {
        for (auto& [hDialog, view] : m_views) {
            if (!view.pWindow->shown()) {
                continue;
            }
            if (pointer == PointerShape::Wait && WaitCursor() != None) {
                XDefineCursor(fl_display, fl_xid(view.pWindow), WaitCursor());
            } else if (pointer == PointerShape::Wait) {
                view.pWindow->cursor(FL_CURSOR_WAIT);
            } else {
                XUndefineCursor(fl_display, fl_xid(view.pWindow));
                view.pWindow->cursor(FL_CURSOR_DEFAULT);
            }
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

// The events of the user's input, which a disabled window does not take.
bool IsInput(int event) {
    switch (event) {
        case FL_PUSH:
        case FL_RELEASE:
        case FL_DRAG:
        case FL_MOUSEWHEEL:
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_SHORTCUT:
        case FL_CLOSE:
        case FL_PASTE:
        case FL_DND_ENTER:
        case FL_DND_DRAG:
        case FL_DND_RELEASE:
            return true;
        default:
            return false;
    }
}

// Every event passes here before FLTK handles it: typed characters become WM_CHAR
// messages for the focused window (and still reach the widget), Enter and Esc become
// the dialog's commands, the focus the user moves is noted, and a disabled dialog gets
// no input at all.
int DispatchEvent(int event, Fl_Window* pWindow) {
    auto* pDialogView = dynamic_cast<DialogView*>(pWindow);
    HWND hDialog = pDialogView != nullptr ? pDialogView->Handle() : nullptr;
    // A disabled dialog (the owner of a modal dialog) takes no input, whether or not a
    // window manager keeps the user away from it.
    if (IsInput(event) && IsWindow(hDialog) && !IsWindowEnabled(hDialog)) {
        return 1;
    }
    if (event == FL_KEYBOARD && pWindow != nullptr) {
        const int nKey = Fl::event_key();
        if (hDialog != nullptr && nKey == FL_Escape) {
            PressDialogKey(hDialog, HandleOf(Fl::focus()), DialogKey::Escape);
            return 1;
        }
        if (hDialog != nullptr && (nKey == FL_Enter || nKey == FL_KP_Enter)) {
            PressDialogKey(hDialog, HandleOf(Fl::focus()), DialogKey::Enter);
            return 1;
        }
        const std::string_view text(Fl::event_text() != nullptr ? Fl::event_text() : "",
                                    static_cast<size_t>(std::max(0, Fl::event_length())));
        if (const UINT nChar = CharCodeOfKey(nKey, Fl::event_state(), text); nChar != 0) {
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

// A light, flat look like current GNOME and KDE programs, in the colours the desktop
// puts in the X resources (xrdb: *background, *foreground, *selectBackground) where it
// does. FLTK's own reading of them falls back to a dated grey, so it is not used.
void TakeDesktopLook() {
    Fl::scheme("gleam");
    const auto colour = [](const char* pszName, unsigned char r, unsigned char g, unsigned char b) {
        const char* pszValue = XGetDefault(fl_display, program_invocation_short_name, pszName);
        if (pszValue != nullptr) {
            fl_parse_color(pszValue, r, g, b);
        }
        return std::array<unsigned char, 3>{r, g, b};
    };
    const auto background = colour("background", 0xEF, 0xF0, 0xF1);
    const auto foreground = colour("foreground", 0x23, 0x26, 0x29);
    const auto selection = colour("selectBackground", 0x3D, 0xAE, 0xE9);
    Fl::background(background[0], background[1], background[2]);
    Fl::foreground(foreground[0], foreground[1], foreground[2]);
    Fl::background2(0xFF, 0xFF, 0xFF);
    Fl::set_color(FL_SELECTION_COLOR, selection[0], selection[1], selection[2]);
}

}  // namespace

UINT CharCodeOfKey(int nKey, int nState, std::string_view text) {
    // Alt makes a system character (WM_SYSCHAR), and Ctrl types a control character
    // with a letter only: neither is a WM_CHAR of the typed text.
    if ((nState & FL_ALT) != 0) {
        return 0;
    }
    if ((nState & FL_CTRL) != 0) {
        return nKey >= 'a' && nKey <= 'z' ? static_cast<UINT>(nKey - 'a' + 1) : 0;
    }
    if (text.empty()) {
        return 0;
    }
    int nLength = 0;
    const unsigned nCodePoint = fl_utf8decode(text.data(), text.data() + text.size(), &nLength);
    return nCodePoint < 0x100 ? nCodePoint : 0;
}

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

// Opens the display and makes FLTK the backend of every dialog from now on.
bool StartUserInterface() {
    // Opened here, so that a missing display is the caller's to report: FLTK would
    // print its own message and end the program.
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        return false;
    }
    fl_open_display(pDisplay);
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
    // Docks and taskbars tie windows to their launcher by the class.
    Fl_Window::default_xclass(program_invocation_short_name);
    TakeDesktopLook();
    Fl::event_dispatch(DispatchEvent);
    static FltkBackend backend;
    SetUiBackend(&backend);
    return true;
}

}  // namespace platform
