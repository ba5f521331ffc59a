#include "platform/linux/NativeWindow.h"

#include <cstring>
#include <unordered_set>

#include "platform/Wnd.h"
#include "platform/linux/UiBackend.h"
#include "platform/system/WinMessages.h"

namespace platform {
namespace {

// Every native window alive, so that IsWindow can tell a live handle from a stale one.
std::unordered_set<const NativeWindow*>& LiveWindows() {
    static std::unordered_set<const NativeWindow*> windows;
    return windows;
}

// Owns the windows that have no native parent, until DestroyWindow takes them out.
std::vector<std::unique_ptr<NativeWindow>>& TopLevelWindows() {
    static std::vector<std::unique_ptr<NativeWindow>> windows;
    return windows;
}

// Passes ownership of the matching window to the caller, or gives null when the list does not hold
// it. The pointer is moved out before the erase, which would otherwise delete the window.
std::unique_ptr<NativeWindow> TakeOut(std::vector<std::unique_ptr<NativeWindow>>& windows,
                                      HWND hWnd) {
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->get() == hWnd) {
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

// Registering in the base constructor makes the handle valid for IsWindow before a derived
// constructor's body runs.
NativeWindow::NativeWindow(HWND hParent, int nId, DWORD dwStyle, WindowKind kind)
    : m_hParent(hParent), m_nId(nId), m_dwStyle(dwStyle), m_kind(kind) {
    LiveWindows().insert(this);
}

NativeWindow::~NativeWindow() {
    // Children go first, as on Windows, while their parent is still a window.
    m_children.clear();
    // The attached object may outlive this window, so its handle is cleared rather than left
    // pointing at freed memory.
    if (m_pAttached != nullptr) {
        m_pAttached->m_hWnd = nullptr;
    }
    LiveWindows().erase(this);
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
            // For the text "Hello" and wParam 4, three characters are copied, the buffer holds
            // "Hel" and the result is 3.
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

// The flag stops a second WM_DESTROY when a handler calls DestroyWindow on a window that is
// already being destroyed.
void NativeWindow::SendDestroy() {
    if (m_bDestroying) {
        return;
    }
    m_bDestroying = true;
    SendMessageA(this, WM_DESTROY, 0, 0);
    // A WM_DESTROY handler may destroy this window or some children itself, so the
    // children are looked at by handle and only while they are still windows.
    if (!IsWindow(this)) {
        return;
    }
    // The handles are copied first because a handler that destroys a child erases it from
    // m_children, which would invalidate a loop running over that vector.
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

// Searches direct children only; when ids repeat, the child added first is found.
HWND NativeWindow::FindChild(int nId) const {
    for (const auto& child : m_children) {
        if (child->Id() == nId) {
            return child.get();
        }
    }
    return nullptr;
}

}  // namespace platform

// Looks the pointer up without dereferencing it, so a handle whose window has been deleted can be
// passed here.
BOOL IsWindow(HWND hWnd) {
    return hWnd != nullptr && platform::LiveWindows().count(hWnd) != 0 ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hWnd)) {
        return 0;
    }
    if (hWnd->m_pAttached != nullptr) {
        return hWnd->m_pAttached->WindowProc(message, wParam, lParam);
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
    // The owner's list has let go of the window by the time the local pointer deletes it at the
    // end of the function. A window without a live parent is looked for among the top-level ones.
    HWND hParent = hWnd->Parent();
    std::unique_ptr<platform::NativeWindow> window =
        IsWindow(hParent) ? hParent->ReleaseChild(hWnd)
                          : platform::TakeOut(platform::TopLevelWindows(), hWnd);
    return TRUE;
}

namespace {

// May still name a window that has since been destroyed, so SetFocus and GetFocus check it with
// IsWindow before giving it out.
HWND g_hFocus = nullptr;

// Sets one of a window's state flags, tells its peer, and gives the flag's old value.
bool ChangeState(HWND hWnd, bool platform::NativeWindow::*pFlag, bool bValue) {
    const bool bWas = hWnd->*pFlag;
    hWnd->*pFlag = bValue;
    if (hWnd->m_pPeer != nullptr) {
        hWnd->m_pPeer->StateChanged();
    }
    return bWas;
}

}  // namespace

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    // The result says whether the window was disabled before.
    return ChangeState(hWnd, &platform::NativeWindow::m_bEnabled, bEnable != FALSE) ? FALSE : TRUE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    return IsWindow(hWnd) && hWnd->m_bEnabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    if (nCmdShow == SW_MINIMIZE) {
        hWnd->m_bIconic = true;
    } else if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL) {
        hWnd->m_bIconic = false;
    }
    return ChangeState(hWnd, &platform::NativeWindow::m_bVisible, nCmdShow != SW_HIDE) ? TRUE
                                                                                       : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    return IsWindow(hWnd) && hWnd->m_bVisible ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hWnd, RECT* pRect) {
    if (!IsWindow(hWnd) || pRect == nullptr) {
        return FALSE;
    }
    *pRect = hWnd->m_rect;
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL /*bRepaint*/) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    hWnd->m_rect = {x, y, x + nWidth, y + nHeight};
    if (hWnd->m_pPeer != nullptr) {
        hWnd->m_pPeer->Moved();
    }
    return TRUE;
}

HWND SetFocus(HWND hWnd) {
    HWND hPrevious = IsWindow(g_hFocus) ? g_hFocus : nullptr;
    if (IsWindow(hWnd)) {
        g_hFocus = hWnd;
        if (hWnd->m_pPeer != nullptr) {
            hWnd->m_pPeer->Focus();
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
