// The edit control's window class: its text, text limit, selection and scroll position,
// answering the edit-control messages with the results Windows gives.
#pragma once

#include "platform/ui/linux/NativeWindow.h"

namespace platform {

class EditWindow : public NativeWindow {
public:
    // A new edit control's text limit, as on Windows.
    static constexpr DWORD kDefaultLimit = 30000;

    EditWindow(HWND hParent, int nId, DWORD dwStyle);

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsMultiLine() const;
    int LineCount() const;
    int SelectionStart() const { return m_nSelStart; }
    int SelectionEnd() const { return m_nSelEnd; }
    int FirstVisibleLine() const { return m_nFirstVisibleLine; }
    // The first visible line as the user scrolled it on screen; no message, no peer call.
    void NoteFirstVisibleLine(int nLine) { m_nFirstVisibleLine = nLine; }
    // The caret as the user moved it with the keys: nothing stays selected, as on Windows.
    void NoteCaret(int nOffset) { m_nSelStart = m_nSelEnd = nOffset; }

private:
    void SetSelection(int nStart, int nEnd);

    DWORD m_dwLimit = kDefaultLimit;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    int m_nFirstVisibleLine = 0;
};

}  // namespace platform
