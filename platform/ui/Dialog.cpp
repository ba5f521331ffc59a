// CDialogEx's modal loop, the same on every system: the owner is disabled while the
// dialog runs, and the application sees every message before the dialog does.
#include "platform/ui/Dialog.h"

#include <vector>

#include "platform/ui/internal/ModalLoop.h"

namespace {

// The modal dialogs running now, innermost last: a new dialog's owner.
std::vector<HWND>& ModalStack() {
    static std::vector<HWND> stack;
    return stack;
}

}  // namespace

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialogEx::OnInitDialog() {
    return TRUE;
}

intptr_t CDialogEx::DoModal() {
    const DialogTemplate* pTemplate = platform::FindDialogTemplate(m_nIDTemplate);
    if (pTemplate == nullptr) {
        return -1;
    }
    auto& modalStack = ModalStack();
    HWND hOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd
                  : !modalStack.empty()   ? modalStack.back()
                                          : nullptr;
    // The owner takes no input while its modal child runs.
    const bool bOwnerWasEnabled = hOwner != nullptr && IsWindowEnabled(hOwner);
    if (hOwner != nullptr) {
        EnableWindow(hOwner, FALSE);
    }
    m_nModalResult = -1;
    if (!CreateIndirect(*pTemplate, hOwner)) {
        if (bOwnerWasEnabled) {
            EnableWindow(hOwner, TRUE);
        }
        return -1;
    }
    HWND hDialog = m_hWnd;
    modalStack.push_back(hDialog);
    if (!m_bEnded) {
        platform::ShowModalDialog(hDialog);
    }

    while (!m_bEnded) {
        MSG msg;
        if (!platform::TakeModalMessage(msg)) {
            break;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->PreTranslateMessage(&msg)) {
            continue;
        }
        platform::DispatchModalMessage(hDialog, msg);
    }

    modalStack.pop_back();
    // The owner is enabled before the dialog goes, so that it can take the input back.
    if (bOwnerWasEnabled) {
        EnableWindow(hOwner, TRUE);
    }
    if (IsWindow(hDialog)) {
        DestroyWindow(hDialog);
    }
    m_hWnd = nullptr;
    if (hOwner != nullptr && IsWindow(hOwner)) {
        platform::ReturnToOwner(hOwner);
    }
    return m_nModalResult;
}

void CDialogEx::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

LRESULT CDialogEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return 0;
        }
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
