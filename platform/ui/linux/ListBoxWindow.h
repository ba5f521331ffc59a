// The list box's window class: its lines and the current selection, answering the
// list-box messages with the results Windows gives.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/linux/NativeWindow.h"

namespace platform {

class ListBoxWindow : public NativeWindow {
public:
    ListBoxWindow(HWND hParent, int nId, DWORD dwStyle);

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<std::string>& Items() const { return m_items; }
    int Selection() const { return m_nSelection; }
    // The selection as the user changed it on screen; no message, no peer call.
    void NoteSelection(int nIndex) { m_nSelection = nIndex; }

private:
    std::vector<std::string> m_items;
    int m_nSelection = -1;
};

}  // namespace platform
