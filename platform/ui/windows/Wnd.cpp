// How CWnd objects attach to real windows: the window is subclassed, so that every
// message passes the object first; what the object leaves goes to the window's own
// procedure. The subclass is a Unicode one: a window subclassed with the ANSI calls gets
// its text messages translated through the system's ANSI code page, which on a Cyrillic,
// Greek or East-Asian Windows loses the report's German letters and device names.
#include "platform/ui/Wnd.h"

namespace {

constexpr char kObjectProperty[] = "morva.CWnd";
constexpr char kProcedureProperty[] = "morva.WndProc";

WNDPROC PreviousProcedure(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(GetPropA(hWnd, kProcedureProperty));
}

LRESULT CALLBACK AttachedWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        const WNDPROC pPrevious = PreviousProcedure(hWnd);
        return pPrevious != nullptr ? CallWindowProcW(pPrevious, hWnd, message, wParam, lParam)
                                    : DefWindowProcW(hWnd, message, wParam, lParam);
    }
    const LRESULT nResult = pWnd->WindowProc(message, wParam, lParam);
    // The window's last message: the object stays, the window goes.
    if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd) {
        pWnd->Detach();
    }
    return nResult;
}

}  // namespace

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(m_hWnd)) {
        return 0;
    }
    const WNDPROC pPrevious = PreviousProcedure(m_hWnd);
    return pPrevious != nullptr ? CallWindowProcW(pPrevious, m_hWnd, message, wParam, lParam)
                                : ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::Attach(HWND hWnd) {
    if (!IsWindow(hWnd) || m_hWnd != nullptr || FromHandlePermanent(hWnd) != nullptr) {
        return FALSE;
    }
    m_hWnd = hWnd;
    SetPropA(hWnd, kObjectProperty, this);
    const LONG_PTR nPrevious =
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AttachedWindowProc));
    SetPropA(hWnd, kProcedureProperty, reinterpret_cast<HANDLE>(nPrevious));
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (IsWindow(hWnd) && FromHandlePermanent(hWnd) == this) {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousProcedure(hWnd)));
        RemovePropA(hWnd, kProcedureProperty);
        RemovePropA(hWnd, kObjectProperty);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hParent = pParent != nullptr ? pParent->m_hWnd : nullptr;
    HWND hControl = hParent != nullptr ? ::GetDlgItem(hParent, static_cast<int>(nID)) : nullptr;
    return Attach(hControl);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd != nullptr ? static_cast<CWnd*>(GetPropA(hWnd, kObjectProperty)) : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return GetModuleHandleA(nullptr);
}
