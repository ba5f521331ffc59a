// CDialogEx on Windows' dialog manager: the dialog is created from the in-memory form of
// its template and runs in a modal loop of the program's own, so that the application
// sees every message before the dialog manager and the window do.
#include "platform/Dialog.h"

#include <vector>

#include "platform/windows/DialogTemplateBuilder.h"

namespace {

// The modal dialogs running now, innermost last: a new dialog's owner.
std::vector<HWND>& ModalStack() {
    static std::vector<HWND> stack;
    return stack;
}

// The dialog procedure: at WM_INITDIALOG the dialog object takes the window over, and
// from then on sees its messages first; the dialog manager does the rest.
INT_PTR CALLBACK DialogProc(HWND hDialog, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    auto* pDialog = reinterpret_cast<CDialogEx*>(lParam);
    pDialog->Attach(hDialog);
    RECT before{};
    GetWindowRect(hDialog, &before);
    const BOOL bResult = pDialog->OnInitDialog();
    // A dialog that did not place itself is centred over its owner, or in the work area
    // of the screen when it has none, as the toolkit does after the initialisation.
    RECT after{};
    if (IsWindow(hDialog) && GetWindowRect(hDialog, &after) && EqualRect(&before, &after)) {
        RECT area{};
        HWND hOwner = GetWindow(hDialog, GW_OWNER);
        if (hOwner == nullptr || !GetWindowRect(hOwner, &area)) {
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        }
        const int nWidth = after.right - after.left;
        const int nHeight = after.bottom - after.top;
        SetWindowPos(hDialog, nullptr, area.left + (area.right - area.left - nWidth) / 2,
                     area.top + (area.bottom - area.top - nHeight) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return bResult;
}

}  // namespace

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialogEx::CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    m_bEnded = false;
    // The words of the template; a vector's storage is aligned for DWORDs.
    const std::vector<WORD> words = platform::BuildDialogTemplateEx(dialogTemplate);
    HWND hDialog = CreateDialogIndirectParamW(AfxGetInstanceHandle(),
                                              reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                              hOwner, &DialogProc, reinterpret_cast<LPARAM>(this));
    return hDialog != nullptr;
}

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
    if (!CreateIndirect(*pTemplate, hOwner)) {
        if (bOwnerWasEnabled) {
            EnableWindow(hOwner, TRUE);
        }
        return -1;
    }
    HWND hDialog = m_hWnd;
    modalStack.push_back(hDialog);
    if (!m_bEnded) {
        ShowWindow(hDialog, SW_SHOW);
        // Drawn completely, controls included, before the first posted command (the
        // search) holds the thread.
        RedrawWindow(hDialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    while (!m_bEnded) {
        MSG msg;
        const BOOL bGot = GetMessageA(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // WM_QUIT ends every loop: passed on to the one outside this dialog.
            PostQuitMessage(bGot == 0 ? static_cast<int>(msg.wParam) : 1);
            m_nModalResult = IDCANCEL;
            break;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->PreTranslateMessage(&msg)) {
            continue;
        }
        if (IsDialogMessageA(hDialog, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    modalStack.pop_back();
    // The owner is enabled before the dialog goes, so that it becomes the active window.
    if (bOwnerWasEnabled) {
        EnableWindow(hOwner, TRUE);
    }
    if (IsWindow(hDialog)) {
        DestroyWindow(hDialog);
    }
    m_hWnd = nullptr;
    if (hOwner != nullptr && IsWindow(hOwner)) {
        SetActiveWindow(hOwner);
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
