#include "platform/ui/linux/fltk/ListView.h"

#include <FL/Fl.H>

#include <algorithm>
#include <string>

#include "platform/ui/WinMessages.h"

namespace platform {

ListView::ListView(ListBoxWindow* hWnd, int x, int y, int w, int h, int nFontSize,
                   int nScrollBarWidth)
    : Fl_Hold_Browser(x, y, w, h), m_hWnd(hWnd) {
    format_char(0);  // device text is shown literally
    column_char(0);
    textsize(nFontSize);
    scrollbar_size(nScrollBarWidth);
    when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
}

// As a Windows list box: with LBS_DISABLENOSCROLL the bar stays when the lines fit,
// disabled; without it, it is shown only when they do not fit. Decided at each drawing,
// since lines come and go.
void ListView::draw() {
    const bool bNothingToScroll = full_height() <= h() - Fl::box_dh(box());
    const bool bBarStays = (m_hWnd->Style() & LBS_DISABLENOSCROLL) != 0;
    has_scrollbar(bBarStays || !bNothingToScroll ? Fl_Browser_::VERTICAL_ALWAYS : 0);
    if (bNothingToScroll && scrollbar.active()) {
        scrollbar.deactivate();
    } else if (!bNothingToScroll && !scrollbar.active()) {
        scrollbar.activate();
    }
    Fl_Hold_Browser::draw();
}

int ListView::handle(int event) {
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
    const int nSelection = m_hWnd->Selection();
    if (value() == 0 && nSelection >= 0 && nSelection < size()) {
        value(nSelection + 1);
    }
    return nResult;
}

int ListView::LineForKey() {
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
    const auto& items = m_hWnd->Items();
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

}  // namespace platform
