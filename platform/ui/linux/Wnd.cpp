// How CWnd objects attach to the stand-in's native windows.
#include "platform/ui/Wnd.h"

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return IsWindow(m_hWnd) ? m_hWnd->DefaultProc(message, wParam, lParam) : 0;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!IsWindow(hWnd) || m_hWnd != nullptr || hWnd->Attached() != nullptr) {
        return FALSE;
    }
    m_hWnd = hWnd;
    hWnd->SetAttached(this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (IsWindow(hWnd) && hWnd->Attached() == this) {
        hWnd->SetAttached(nullptr);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hParent = pParent != nullptr ? pParent->m_hWnd : nullptr;
    return Attach(::GetDlgItem(hParent, static_cast<int>(nID)));
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return IsWindow(hWnd) ? hWnd->Attached() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return nullptr;  // the stand-in's resources are registered with the program, not a module
}
