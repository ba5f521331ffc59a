#include "NativeWindow.h"

#include <cstring>
#include <unordered_set>

#include "WinMessages.h"
#include "Wnd.h"

namespace platform {
namespace {

// Every native window alive, so that IsWindow can tell a live handle from a stale one.
std::unordered_set<const NativeWindow*>& LiveWindows() {
    static std::unordered_set<const NativeWindow*> windows;
    return windows;
}

std::vector<std::unique_ptr<NativeWindow>>& TopLevelWindows() {
    static std::vector<std::unique_ptr<NativeWindow>> windows;
    return windows;
}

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

NativeWindow::NativeWindow(HWND hParent, int nId, DWORD dwStyle)
    : m_hParent(hParent), m_nId(nId), m_dwStyle(dwStyle) {
    LiveWindows().insert(this);
}

NativeWindow::~NativeWindow() {
    // Children go first, as on Windows, while their parent is still a window.
    m_children.clear();
    if (m_pAttached != nullptr) {
        m_pAttached->m_hWnd = nullptr;
    }
    LiveWindows().erase(this);
}

LRESULT NativeWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            m_strText = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(m_strText.size());
        case WM_GETTEXT: {
            // Copies at most wParam - 1 characters and a terminating zero, as Windows does.
            if (wParam == 0 || lParam == 0) {
                return 0;
            }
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
    m_bDestroying = true;
    SendMessageA(this, WM_DESTROY, 0, 0);
    // A WM_DESTROY handler may destroy this window or some children itself, so the
    // children are looked at by handle and only while they are still windows.
    if (!IsWindow(this)) {
        return;
    }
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
    return IsWindow(hWnd) ? hWnd->Parent() : nullptr;
}

BOOL SetWindowTextA(HWND hWnd, const char* pszText) {
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText)) != 0 ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    hWnd->SendDestroy();
    // WM_DESTROY handlers may have destroyed the window already (deleting the object
    // attached to it does); whatever is left is taken from its owner and deleted here.
    if (!IsWindow(hWnd)) {
        return TRUE;
    }
    HWND hParent = hWnd->Parent();
    std::unique_ptr<platform::NativeWindow> window =
        IsWindow(hParent) ? hParent->ReleaseChild(hWnd)
                          : platform::TakeOut(platform::TopLevelWindows(), hWnd);
    return TRUE;
}
