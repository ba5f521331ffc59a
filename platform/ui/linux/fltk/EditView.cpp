#include "platform/ui/linux/fltk/EditView.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/access/Accessibility.h"
#include "platform/text/DisplayText.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowCalls.h"

namespace platform {

EditView::EditView(EditWindow* hWnd, int x, int y, int w, int h, int nFontSize, int nScrollBarWidth)
    : Fl_Text_Display(x, y, w, h), m_hWnd(hWnd), m_buffer() {
    // The template gives the dialog's font to every control, the report included.
    textfont(FL_HELVETICA);
    textsize(nFontSize);
    // Read-only, but with a caret that the keys move, so a screen reader can follow it
    // line by line; it shows while the view has the focus.
    cursor_style(Fl_Text_Display::SIMPLE_CURSOR);
    hide_cursor();
    scrollbar_width(nScrollBarWidth);
    box(FL_DOWN_BOX);
}

EditView::~EditView() {
    buffer(nullptr);
}

void EditView::Show(unsigned nStale) {
    m_nStale |= nStale;
    if (window()->shown()) {
        Apply();
        // A new selection alone waits for the next drawing, as nothing moves.
        if (nStale != kSelection) {
            Fl::flush();
        }
    }
}

int EditView::FullyVisibleLines() const {
    return mMaxsize > 0 ? std::max(1, text_area.h / mMaxsize) : 1;
}

int EditView::handle(int event) {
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
    if (event == FL_KEYBOARD && (Fl::event_state() & (FL_SHIFT | FL_ALT | FL_META)) == 0 &&
        MoveCaret(Fl::event_key(), Fl::event_state(FL_CTRL) != 0)) {
        return 1;
    }
    if (event == FL_FOCUS || event == FL_UNFOCUS) {
        show_cursor(event == FL_FOCUS ? 1 : 0);
    }
    const int nResult = Fl_Text_Display::handle(event);
    if (event == FL_RELEASE && m_buffer.selected()) {
        CopySelection(0);
    }
    NoteFirstVisibleLine();
    return nResult;
}

void EditView::draw() {
    Apply();
    Fl_Text_Display::draw();
    NoteFirstVisibleLine();
}

void EditView::resize(int x, int y, int w, int h) {
    Fl_Text_Display::resize(x, y, w, h);
    KeepBothScrollBars();
}

// FLTK's text display shows a bar only when it is needed and then shrinks its text area,
// which moves the text; a Windows edit control keeps the bars of its style (the report's
// WS_VSCROLL | WS_HSCROLL) and disables one with nothing to scroll.
void EditView::KeepBothScrollBars() {
    const int nBar = scrollbar_width();
    if (buffer() == nullptr || nBar <= 0 || mMaxsize <= 0) {
        return;  // not laid out yet
    }
    const bool bRoomMade = !mVScrollBar->visible() || !mHScrollBar->visible();
    if (!mVScrollBar->visible()) {
        text_area.w -= nBar;
        mVScrollBar->set_visible();
    }
    if (!mHScrollBar->visible()) {
        text_area.h -= nBar;
        mHScrollBar->set_visible();
    }
    if (bRoomMade) {
        // Where the display puts the two when it shows both itself.
        const int nX = this->x() + Fl::box_dx(box());
        const int nY = this->y() + Fl::box_dy(box());
        const int nW = this->w() - Fl::box_dw(box());
        const int nH = this->h() - Fl::box_dh(box());
        mVScrollBar->resize(nX + nW - nBar, nY, nBar, nH - nBar);
        mHScrollBar->resize(nX, nY + nH - nBar, nW - nBar, nBar);
        // The lines that the smaller text area holds.
        const int nVisible = std::max(1, (text_area.h + mMaxsize - 1) / mMaxsize);
        if (nVisible != mNVisibleLines) {
            mNVisibleLines = nVisible;
            delete[] mLineStarts;
            mLineStarts = new int[mNVisibleLines];
        }
        calc_line_starts(0, mNVisibleLines);
        calc_last_char();
        update_v_scrollbar();
        update_h_scrollbar();
    }
    const auto enable = [](Fl_Scrollbar* pBar, bool bScrolls) {
        if (bScrolls && !pBar->active()) {
            pBar->activate();
        } else if (!bScrolls && pBar->active()) {
            pBar->deactivate();
        }
    };
    enable(mVScrollBar, mNBufferLines + 1 > FullyVisibleLines() || mTopLineNum > 1);
    enable(mHScrollBar, longest_vline() > text_area.w || mHorizOffset > 0);
}

void EditView::Apply() {
    if (m_nStale == 0 || !IsWindow(m_hWnd)) {
        return;
    }
    const std::string& text = m_hWnd->Text();
    if (buffer() == nullptr) {
        buffer(&m_buffer);
    }
    if ((m_nStale & kText) != 0) {
        m_buffer.text(DisplayText(text).c_str());
    }
    if ((m_nStale & kSelection) != 0) {
        // After a flush nothing is selected: one offset serves both ends.
        const int nEnd = DisplayOffset(text, m_hWnd->SelectionEnd());
        const int nStart = m_hWnd->SelectionStart() == m_hWnd->SelectionEnd()
                               ? nEnd
                               : DisplayOffset(text, m_hWnd->SelectionStart());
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
        const int nLast = std::max(0, m_hWnd->LineCount() - FullyVisibleLines());
        scroll(std::min(m_hWnd->FirstVisibleLine(), nLast) + 1, 0);
    }
    m_nStale = 0;
}

bool EditView::OnThumb(Fl_Scrollbar* pBar) {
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

Fl_Scrollbar* EditView::DraggedBar() const {
    return m_nDragging == WM_VSCROLL ? mVScrollBar : mHScrollBar;
}

void EditView::SendScroll(UINT nCode) {
    const auto nPosition = static_cast<WORD>(std::max(0, static_cast<int>(DraggedBar()->value())));
    SendMessageA(m_hWnd, m_nDragging, MAKEWPARAM(static_cast<WORD>(nCode), nPosition), 0);
}

void EditView::NoteFirstVisibleLine() {
    if (IsWindow(m_hWnd)) {
        m_hWnd->NoteFirstVisibleLine(std::max(0, mTopLineNum - 1));
    }
}

bool EditView::MoveCaret(int nKey, bool bControl) {
    const int nLength = m_buffer.length();
    const int nCaret = insert_position();
    int nTo = nCaret;
    switch (nKey) {
        case FL_Left:
            nTo = nCaret > 0 ? m_buffer.prev_char(nCaret) : 0;
            break;
        case FL_Right:
            nTo = nCaret < nLength ? m_buffer.next_char(nCaret) : nLength;
            break;
        case FL_Home:
            nTo = bControl ? 0 : line_start(nCaret);
            break;
        case FL_End:
            nTo = bControl ? nLength : line_end(nCaret, false);
            break;
        case FL_Up:
        case FL_Down:
        case FL_Page_Up:
        case FL_Page_Down: {
            const bool bUp = nKey == FL_Up || nKey == FL_Page_Up;
            const int nLines = nKey == FL_Up || nKey == FL_Down ? 1 : FullyVisibleLines();
            for (int i = 0; i < nLines; ++i) {
                if ((bUp ? move_up() : move_down()) == 0) {
                    break;  // the first or last line
                }
            }
            nTo = insert_position();
            break;
        }
        default:
            return false;
    }
    m_buffer.unselect();
    insert_position(nTo);
    show_insert_position();
    m_hWnd->NoteCaret(ControlOffset(m_hWnd->Text(), nTo));
    NoteFirstVisibleLine();
    TellAccessibility(&AccessibilityEvents::SelectionChanged, static_cast<HWND>(m_hWnd));
    return true;
}

void EditView::CopySelection(int nClipboard) {
    char* pszSelection = m_buffer.selection_text();
    if (pszSelection != nullptr && *pszSelection != '\0') {
        Fl::copy(pszSelection, static_cast<int>(std::strlen(pszSelection)), nClipboard);
    }
    std::free(pszSelection);
}

}  // namespace platform
