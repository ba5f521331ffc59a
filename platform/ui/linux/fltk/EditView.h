// The report's text box on screen: read-only, both scroll bars always there as a Windows
// edit control of that style shows them (disabled while there is nothing to scroll), and
// the scroll messages of a thumb drag as Windows sends them: SB_THUMBTRACK while the
// thumb is held, SB_THUMBPOSITION and SB_ENDSCROLL when it is let go.
#pragma once

#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include "platform/ui/linux/EditWindow.h"

namespace platform {

class EditView : public Fl_Text_Display {
public:
    // What of the control's state the view has yet to show.
    enum Stale : unsigned { kText = 1, kSelection = 2, kScroll = 4, kAll = 7 };

    EditView(EditWindow* hWnd, int x, int y, int w, int h, int nFontSize, int nScrollBarWidth);
    ~EditView() override;

    // Shows a change of the control at once while the window is on the screen (a search
    // that holds the thread has each of its lines drawn as it writes it); before that,
    // at the first paint: laying out text loads the font, which need not delay the
    // window's appearance.
    void Show(unsigned nStale);

    // Lines that fit in the view whole, as an edit control counts them.
    int FullyVisibleLines() const;

    int handle(int event) override;
    void draw() override;
    // The text display lays out its text and its bars anew on every change of its text too.
    void resize(int x, int y, int w, int h) override;

private:
    void Apply();
    // After the text display's layout: the bars it left hidden shown, the text kept clear
    // of them, and each bar enabled only when there is something to scroll.
    void KeepBothScrollBars();
    // True when the mouse went down on the scroll bar's thumb, not its arrows or trough.
    static bool OnThumb(Fl_Scrollbar* pBar);
    Fl_Scrollbar* DraggedBar() const;
    void SendScroll(UINT nCode);
    // The user scrolls the view on screen; the control's first visible line follows.
    void NoteFirstVisibleLine();
    // Clipboard 1 is the one Ctrl+V pastes, 0 the primary selection.
    void CopySelection(int nClipboard);
    // The caret keys of a Windows edit control: arrows, Home and End by line, Ctrl+Home and
    // Ctrl+End to the text's ends, Page Up and Down by a view's height. True when the key
    // was one of them.
    bool MoveCaret(int nKey, bool bControl);

    EditWindow* m_hWnd;
    Fl_Text_Buffer m_buffer;
    unsigned m_nStale = kAll;
    UINT m_nDragging = 0;
    double m_dPressedValue = 0;
    bool m_bThumbMoved = false;
};

}  // namespace platform
