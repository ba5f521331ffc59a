#include "platform/ui/linux/EditWindow.h"

#include <algorithm>

#include "platform/ui/WinMessages.h"

namespace platform {

EditWindow::EditWindow(HWND hParent, int nId, DWORD dwStyle)
    : NativeWindow(hParent, nId, dwStyle, WindowKind::Edit) {}

bool EditWindow::IsMultiLine() const {
    return (Style() & ES_MULTILINE) != 0;
}

int EditWindow::LineCount() const {
    // Lines end with CR LF; an empty text still has one line.
    int nLines = 1;
    const std::string& text = Text();
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            ++nLines;
        }
    }
    return nLines;
}

void EditWindow::SetSelection(int nStart, int nEnd) {
    const int nLength = static_cast<int>(Text().size());
    if (nStart == -1) {
        // A start of -1 removes the selection and leaves the caret where it was.
        m_nSelStart = m_nSelEnd;
        return;
    }
    if (nEnd == -1) {
        nEnd = nLength;
    }
    m_nSelStart = std::clamp(nStart, 0, nLength);
    m_nSelEnd = std::clamp(nEnd, 0, nLength);
}

LRESULT EditWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            // The text limit does not apply to text set this way, as on Windows.
            const LRESULT result = NativeWindow::DefaultProc(message, wParam, lParam);
            m_nSelStart = m_nSelEnd = 0;
            m_nFirstVisibleLine = 0;
            return result;
        }
        case EM_LIMITTEXT:
            // Zero asks for the largest limit: -1 for a multi-line control.
            m_dwLimit = wParam != 0 ? static_cast<DWORD>(wParam)
                                    : (IsMultiLine() ? 0xFFFFFFFFu : 0x7FFFFFFEu);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(m_dwLimit);
        case EM_SETSEL:
            SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
            if (WindowPeer* pPeer = Peer()) {
                pPeer->SelectionChanged();
            }
            return 0;
        case EM_GETSEL:
            if (wParam != 0) {
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_nSelStart);
            }
            if (lParam != 0) {
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_nSelEnd);
            }
            return static_cast<LRESULT>((m_nSelStart & 0xFFFF) | ((m_nSelEnd & 0xFFFF) << 16));
        case EM_LINESCROLL: {
            if (!IsMultiLine()) {
                return FALSE;
            }
            // Scrolling stops when the last line reaches the bottom of the view, and never
            // goes before the first line.
            const int nVisible = Peer() != nullptr ? Peer()->VisibleLines() : 1;
            const long long nTarget =
                static_cast<long long>(m_nFirstVisibleLine) + static_cast<int>(lParam);
            m_nFirstVisibleLine = static_cast<int>(
                std::clamp<long long>(nTarget, 0, std::max(0, LineCount() - nVisible)));
            if (WindowPeer* pPeer = Peer()) {
                pPeer->ScrollChanged();
            }
            return TRUE;
        }
        case EM_GETFIRSTVISIBLELINE:
            return m_nFirstVisibleLine;
        case EM_GETLINECOUNT:
            return LineCount();
        default:
            return NativeWindow::DefaultProc(message, wParam, lParam);
    }
}

}  // namespace platform
