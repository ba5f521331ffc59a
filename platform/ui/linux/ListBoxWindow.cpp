/*
 * Keeps a list box's lines and selection and answers the adding, selecting and querying messages
 * itself; other messages go on to the base class. A change is stored first and then reported to
 * the peer, if one is set.
 */
#include "platform/ui/linux/ListBoxWindow.h"

#include "platform/ui/WinMessages.h"

namespace platform {

ListBoxWindow::ListBoxWindow(HWND hParent, int nId, DWORD dwStyle)
    : NativeWindow(hParent, nId, dwStyle, WindowKind::ListBox) {}

LRESULT ListBoxWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int nCount = static_cast<int>(m_items.size());
    const int nIndex = static_cast<int>(wParam);
    switch (message) {
        case LB_ADDSTRING:
            // Not sorted: a new line goes to the end.
            m_items.emplace_back(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
            if (WindowPeer* pPeer = Peer()) {
                pPeer->ItemsChanged();
            }
            // The count was taken before the line was added, so it equals the new line's index: 0
            // for the first line.
            return nCount;
        case LB_SETCURSEL:
            // An index outside the list removes the selection and reports LB_ERR.
            m_nSelection = nIndex >= 0 && nIndex < nCount ? nIndex : -1;
            if (WindowPeer* pPeer = Peer()) {
                pPeer->SelectionChanged();
            }
            return m_nSelection == -1 && nIndex != -1 ? LB_ERR : m_nSelection;
        case LB_GETCURSEL:
            return m_nSelection >= 0 ? m_nSelection : LB_ERR;
        default:
            return NativeWindow::DefaultProc(message, wParam, lParam);
    }
}

}  // namespace platform
