#include "platform/Dialog.h"

#include "platform/linux/DialogWindow.h"

#include <vector>

#include "platform/MessageQueue.h"
#include "platform/linux/EditWindow.h"
#include "platform/linux/ListBoxWindow.h"
#include "platform/linux/UiBackend.h"

namespace platform {
namespace {

// The modal dialogs running now, innermost last: a new dialog's owner.
std::vector<HWND>& ModalStack() {
    static std::vector<HWND> stack;
    return stack;
}

// The dialog manager gives the focus to the first visible, enabled tab stop.
void FocusFirstTabStop(HWND hDialog) {
    if (!IsWindow(hDialog)) {
        return;
    }
    for (const auto& child : hDialog->Children()) {
        if ((child->Style() & WS_TABSTOP) != 0 && child->m_bVisible && child->m_bEnabled) {
            SetFocus(child.get());
            return;
        }
    }
}

// WM_NEXTDLGCTL with a control: that control becomes the default push button, if it is one.
void SetDefaultButton(HWND hDialog, HWND hButton) {
    for (const auto& child : hDialog->Children()) {
        const bool bDefault = child.get() == hButton && child->Kind() == ControlKind::Button;
        if (child->m_bDefaultButton != bDefault) {
            child->m_bDefaultButton = bDefault;
            if (child->m_pPeer != nullptr) {
                child->m_pPeer->StateChanged();
            }
        }
    }
}

}  // namespace

DialogWindow::DialogWindow(HWND hParent, const DialogTemplate* pTemplate, HWND hOwner)
    : NativeWindow(hParent, 0, pTemplate->dwStyle, WindowKind::Dialog),
      m_pTemplate(pTemplate),
      m_hOwner(hOwner) {}

void PressDialogKey(HWND hDialog, HWND hFocus, DialogKey key) {
    if (!IsWindow(hDialog)) {
        return;
    }
    int nId = IDCANCEL;
    if (key == DialogKey::Enter) {
        HWND hButton = IsWindow(hFocus) && hFocus->Kind() == WindowKind::Button ? hFocus : nullptr;
        for (const auto& child : hDialog->Children()) {
            if (hButton == nullptr && child->m_bDefaultButton) {
                hButton = child.get();
            }
        }
        if (hButton != nullptr && !IsWindowEnabled(hButton)) {
            return;
        }
        nId = hButton != nullptr ? hButton->Id() : IDOK;
    }
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nId), BN_CLICKED), 0);
}

}  // namespace platform

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialogEx::CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    auto* pDialog = platform::CreateTopLevelWindow<platform::DialogWindow>(&dialogTemplate, hOwner);
    SetWindowTextA(pDialog, dialogTemplate.pszCaption);
    for (const DialogControl& control : dialogTemplate.controls) {
        HWND hControl = nullptr;
        switch (control.kind) {
            case ControlKind::Edit:
                hControl = pDialog->AddChild<platform::EditWindow>(control.nId, control.dwStyle);
                break;
            case ControlKind::ListBox:
                hControl = pDialog->AddChild<platform::ListBoxWindow>(control.nId, control.dwStyle);
                break;
            default:
                hControl = pDialog->AddChild<platform::NativeWindow>(control.nId, control.dwStyle,
                                                                     control.kind);
                break;
        }
        hControl->m_bEnabled = (control.dwStyle & WS_DISABLED) == 0;
        hControl->m_bVisible = (control.dwStyle & WS_VISIBLE) != 0;
        SetWindowTextA(hControl, control.pszText);
    }
    Attach(pDialog);
    m_bEnded = false;
    if (platform::UiBackend* pBackend = platform::CurrentUiBackend()) {
        pBackend->CreateView(pDialog);
    }
    if (OnInitDialog()) {
        platform::FocusFirstTabStop(m_hWnd);
    }
    return TRUE;
}

BOOL CDialogEx::OnInitDialog() {
    return TRUE;
}

intptr_t CDialogEx::DoModal() {
    const DialogTemplate* pTemplate = platform::FindDialogTemplate(m_nIDTemplate);
    if (pTemplate == nullptr) {
        return -1;
    }
    auto& modalStack = platform::ModalStack();
    HWND hOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd
                  : !modalStack.empty()   ? modalStack.back()
                                          : nullptr;
    // The owner takes no input while its modal child runs.
    const bool bOwnerWasEnabled = IsWindowEnabled(hOwner) != FALSE;
    if (hOwner != nullptr) {
        EnableWindow(hOwner, FALSE);
    }
    platform::UiBackend* pBackend = platform::CurrentUiBackend();
    CreateIndirect(*pTemplate, hOwner);
    HWND hDialog = m_hWnd;
    modalStack.push_back(hDialog);
    if (!m_bEnded && pBackend != nullptr) {
        pBackend->ShowView(hDialog);
    }

    while (!m_bEnded) {
        if (pBackend != nullptr) {
            pBackend->TakePendingEvents();
        }
        MSG msg;
        if (!platform::TakeMessage(msg)) {
            if (pBackend == nullptr) {
                break;  // nothing can happen any more: no screen, no messages
            }
            pBackend->WaitForEvents();
            continue;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->PreTranslateMessage(&msg)) {
            continue;
        }
        SendMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }

    modalStack.pop_back();
    if (hOwner != nullptr && bOwnerWasEnabled) {
        EnableWindow(hOwner, TRUE);
    }
    if (IsWindow(hDialog)) {
        DestroyWindow(hDialog);
    }
    m_hWnd = nullptr;
    if (hOwner != nullptr && IsWindow(hOwner)) {
        SetFocus(hOwner);
    }
    return m_nModalResult;
}

void CDialogEx::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

LRESULT CDialogEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
                OnOK();
                return 0;
            }
            if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
                OnCancel();
                return 0;
            }
            return 0;
        case WM_CLOSE:
            // The close box asks for Cancel, as the platform's dialog handling does.
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case WM_SETICON: {
            auto* pDialog = static_cast<platform::DialogWindow*>(m_hWnd);
            pDialog->m_pIcon = reinterpret_cast<const platform::IconResource*>(lParam);
            if (pDialog->m_pPeer != nullptr) {
                pDialog->m_pPeer->IconChanged();
            }
            return 0;
        }
        case WM_NEXTDLGCTL:
            if (lParam != 0) {
                HWND hControl = reinterpret_cast<HWND>(wParam);
                platform::SetDefaultButton(m_hWnd, hControl);
                SetFocus(hControl);
            }
            return 0;
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
