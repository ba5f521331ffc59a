/*
 * Links a CWnd and a native window both ways, m_hWnd here and m_pAttached there, so that
 * SendMessageA reaches WindowProc and Default leads back to DefaultProc.
 */
#include "Wnd.h"

CWnd::~CWnd() {
    // Detached first, so WM_DESTROY goes to the native window's DefaultProc: the derived part of
    // this object is already gone.
    if (HWND hWnd = Detach()) {
        DestroyWindow(hWnd);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return IsWindow(m_hWnd) ? m_hWnd->DefaultProc(message, wParam, lParam) : 0;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!IsWindow(hWnd) || m_hWnd != nullptr || hWnd->m_pAttached != nullptr) {
        return FALSE;
    }
    m_hWnd = hWnd;
    hWnd->m_pAttached = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (IsWindow(hWnd) && hWnd->m_pAttached == this) {
        hWnd->m_pAttached = nullptr;
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    // A null parent ends in FALSE: GetDlgItem finds no control and Attach refuses null.
    HWND hParent = pParent != nullptr ? pParent->m_hWnd : nullptr;
    return Attach(GetDlgItem(hParent, static_cast<int>(nID)));
}

void CWnd::SetWindowText(const char* pszText) {
    SetWindowTextA(m_hWnd, pszText);
}
