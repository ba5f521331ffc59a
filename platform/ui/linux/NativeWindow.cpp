/*
 * Implements the window functions over a tree of NativeWindow objects, where a handle is the
 * object's own address. A window enters the live set in its constructor and leaves it in its
 * destructor, and handles are looked up there before they are followed. SendMessageA calls the
 * attached CWnd if there is one, otherwise the window's DefaultProc. DestroyWindow sends
 * WM_DESTROY while the window still exists, and only then takes it from its owner and deletes it.
 */
#include "platform/ui/linux/NativeWindow.h"

#include <cstring>
#include <unordered_set>

#include "platform/ui/WinMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/linux/UiBackend.h"

namespace platform {
namespace {

// Every native window alive, so that IsWindow can tell a live handle from a stale one.
std::unordered_set<const NativeWindow*>& LiveWindows() {
    static std::unordered_set<const NativeWindow*> windows;
    return windows;
}

// Owns the windows that have no parent. A window enters LiveWindows before it is adopted here, so
// that set is built first and destroyed last: windows still held at exit can remove themselves
// from it.
std::vector<std::unique_ptr<NativeWindow>>& TopLevelWindows() {
    static std::vector<std::unique_ptr<NativeWindow>> windows;
    return windows;
}

std::unique_ptr<NativeWindow> TakeOut(std::vector<std::unique_ptr<NativeWindow>>& windows,
                                      HWND hWnd) {
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->get() == hWnd) {
            // Ownership moves out before the slot is erased, so the window's destructor runs
            // later, in the caller's hands, and not in the middle of changing the vector.
            std::unique_ptr<NativeWindow> window = std::move(*it);
            windows.erase(it);
            return window;
        }
    }
    return nullptr;
}

}  // namespace

void AdoptTopLevelWindow(std::unique_ptr<NativeWindow> window) {
    TopLevelWindows().push_back(std::move(window));
}

NativeWindow::NativeWindow(HWND hParent, int nId, DWORD dwStyle, WindowKind kind)
    : m_hParent(hParent), m_nId(nId), m_dwStyle(dwStyle), m_kind(kind) {
    LiveWindows().insert(this);
}

NativeWindow::~NativeWindow() {
    // Children go first, as on Windows, while their parent is still a window.
    m_children.clear();
    // The attached object is not owned by the window and may outlive it, so its handle is cleared
    // rather than left pointing at a deleted window.
    if (m_pAttached != nullptr) {
        m_pAttached->m_hWnd = nullptr;
    }
    LiveWindows().erase(this);
}

bool NativeWindow::SetEnabled(bool bEnabled) {
    return ChangeState(&NativeWindow::m_bEnabled, bEnabled);
}

bool NativeWindow::SetVisible(bool bVisible) {
    return ChangeState(&NativeWindow::m_bVisible, bVisible);
}

// Tells the peer only when the flag really changes, unlike SetEnabled and SetVisible, which report
// every call.
void NativeWindow::SetDefaultButton(bool bDefault) {
    if (m_bDefaultButton != bDefault) {
        ChangeState(&NativeWindow::m_bDefaultButton, bDefault);
    }
}

// pFlag selects the member to write, so the setters share one path. The flag is stored before the
// peer is told, so a peer that reads it back sees the new value.
bool NativeWindow::ChangeState(bool NativeWindow::*pFlag, bool bValue) {
    const bool bWas = this->*pFlag;
    this->*pFlag = bValue;
    if (m_pPeer != nullptr) {
        m_pPeer->StateChanged();
    }
    return bWas;
}

LRESULT NativeWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            m_strText = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            if (m_pPeer != nullptr) {
                m_pPeer->TextChanged();
            }
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(m_strText.size());
        case WM_GETTEXT: {
            // Copies at most wParam - 1 characters and a terminating zero, as Windows does.
            if (wParam == 0 || lParam == 0) {
                return 0;
            }
            // For the text "Hello" and a wParam of 4, nCopy is 3 and the zero goes into the fourth
            // byte. A wParam of 0 had to be turned away above, because wParam - 1 would wrap to a
            // huge number.
            const size_t nCopy = std::min<size_t>(m_strText.size(), wParam - 1);
            char* pszBuffer = reinterpret_cast<char*>(lParam);
            std::memcpy(pszBuffer, m_strText.data(), nCopy);
            pszBuffer[nCopy] = '\0';
            return static_cast<LRESULT>(nCopy);
        }
        default:
            return 0;
    }
}

void NativeWindow::SendDestroy() {
    if (m_bDestroying) {
        return;
    }
    // Set before the message goes out, so a handler that destroys this window again does not get a
    // second WM_DESTROY.
    m_bDestroying = true;
    SendMessageA(this, WM_DESTROY, 0, 0);
    // A WM_DESTROY handler may destroy this window or some children itself, so the
    // children are looked at by handle and only while they are still windows.
    if (!IsWindow(this)) {
        return;
    }
    // The handles are copied because a handler may remove entries from m_children, which would
    // invalidate a loop running over the vector itself.
    std::vector<HWND> children;
    for (const auto& child : m_children) {
        children.push_back(child.get());
    }
    for (HWND hChild : children) {
        if (IsWindow(hChild)) {
            hChild->SendDestroy();
        }
    }
}

std::unique_ptr<NativeWindow> NativeWindow::ReleaseChild(HWND hChild) {
    return TakeOut(m_children, hChild);
}

// Searches direct children only; if several share an id, the one added first is found.
HWND NativeWindow::FindChild(int nId) const {
    for (const auto& child : m_children) {
        if (child->Id() == nId) {
            return child.get();
        }
    }
    return nullptr;
}

}  // namespace platform

BOOL IsWindow(HWND hWnd) {
    return hWnd != nullptr && platform::LiveWindows().count(hWnd) != 0 ? TRUE : FALSE;
}

// Runs the handler before returning and does not touch the message queue. With an attached object,
// DefaultProc is not called from here; passing the message on is up to that object's WindowProc.
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hWnd)) {
        return 0;
    }
    if (CWnd* pAttached = hWnd->Attached()) {
        return pAttached->WindowProc(message, wParam, lParam);
    }
    return hWnd->DefaultProc(message, wParam, lParam);
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    return IsWindow(hDlg) ? hDlg->FindChild(nIDDlgItem) : nullptr;
}

HWND GetParent(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        return nullptr;
    }
    // A dialog's parent, as GetParent gives it, is its owner.
    if (hWnd->Kind() == WindowKind::Dialog) {
        return hWnd->OwnerWindow();
    }
    return hWnd->Parent();
}

BOOL SetWindowTextA(HWND hWnd, const char* pszText) {
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText)) != 0 ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    // A dialog leaves the screen before its windows go.
    if (hWnd->Kind() == WindowKind::Dialog) {
        if (platform::UiBackend* pBackend = platform::CurrentUiBackend()) {
            pBackend->DestroyView(hWnd);
        }
    }
    hWnd->SendDestroy();
    // WM_DESTROY handlers may have destroyed the window already (deleting the object
    // attached to it does); whatever is left is taken from its owner and deleted here.
    if (!IsWindow(hWnd)) {
        return TRUE;
    }
    HWND hParent = hWnd->Parent();
    // A top-level window is made with a null parent, which IsWindow rejects, so it is looked up in
    // the top-level list instead. The window is deleted when this local goes out of scope, after
    // it has left its owner's list.
    std::unique_ptr<platform::NativeWindow> window =
        IsWindow(hParent) ? hParent->ReleaseChild(hWnd)
                          : platform::TakeOut(platform::TopLevelWindows(), hWnd);
    return TRUE;
}

namespace {

// Not cleared when the window is destroyed, so SetFocus and GetFocus check it with IsWindow before
// giving it out.
HWND g_hFocus = nullptr;

}  // namespace

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    // The result says whether the window was disabled before.
    return hWnd->SetEnabled(bEnable != FALSE) ? FALSE : TRUE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    return IsWindow(hWnd) && hWnd->IsEnabled() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    // The iconic flag is set first because only SetVisible, below, tells the peer. Other show
    // codes, SW_HIDE among them, leave the iconic flag as it was, and a minimised window still
    // counts as visible.
    if (nCmdShow == SW_MINIMIZE) {
        hWnd->SetIconic(true);
    } else if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL) {
        hWnd->SetIconic(false);
    }
    return hWnd->SetVisible(nCmdShow != SW_HIDE) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    return IsWindow(hWnd) && hWnd->IsVisible() ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hWnd, RECT* pRect) {
    if (!IsWindow(hWnd) || pRect == nullptr) {
        return FALSE;
    }
    *pRect = hWnd->Rect();
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL /*bRepaint*/) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    // RECT holds edges, not sizes: position 10, 20 with size 300 by 200 is stored as 10, 20, 310,
    // 220.
    hWnd->SetRect({x, y, x + nWidth, y + nHeight});
    if (platform::WindowPeer* pPeer = hWnd->Peer()) {
        pPeer->Moved();
    }
    return TRUE;
}

// A handle that names no window, null included, leaves the focus where it is; the result is still
// the current holder.
HWND SetFocus(HWND hWnd) {
    HWND hPrevious = IsWindow(g_hFocus) ? g_hFocus : nullptr;
    if (IsWindow(hWnd)) {
        g_hFocus = hWnd;
        if (platform::WindowPeer* pPeer = hWnd->Peer()) {
            pPeer->Focus();
        }
    }
    return hPrevious;
}

HWND GetFocus() {
    return IsWindow(g_hFocus) ? g_hFocus : nullptr;
}

void NoteFocus(HWND hWnd) {
    g_hFocus = hWnd;
}
