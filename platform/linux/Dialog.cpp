// The stand-in's dialogs: the dialog window with its dialog manager (focus, default
// button, Enter and Esc, the close box) and a dialog's windows built from its template.
#include "platform/Dialog.h"

#include "platform/linux/DialogWindow.h"

#include "platform/linux/EditWindow.h"
#include "platform/linux/ListBoxWindow.h"
#include "platform/linux/UiBackend.h"

namespace platform {
namespace {

// The dialog manager gives the focus to the first visible, enabled tab stop.
void FocusFirstTabStop(HWND hDialog) {
    // OnInitDialog may already have destroyed the dialog, which leaves a null handle here.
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
    // Visits every child, so the old default button loses the flag as the new one gains it. A
    // control that is not a button leaves the dialog with no default at all.
    for (const auto& child : hDialog->Children()) {
        const bool bDefault = child.get() == hButton && child->Kind() == WindowKind::Button;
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

LRESULT DialogWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The close box asks for Cancel, as the dialog manager does.
            SendMessageA(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case WM_SETICON:
            m_pIcon = reinterpret_cast<const IconResource*>(lParam);
            if (m_pPeer != nullptr) {
                m_pPeer->IconChanged();
            }
            return 0;
        case WM_NEXTDLGCTL:
            // A zero lParam means wParam holds no handle, so that form of the message is ignored.
            if (lParam != 0) {
                HWND hControl = reinterpret_cast<HWND>(wParam);
                SetDefaultButton(this, hControl);
                SetFocus(hControl);
            }
            return 0;
        default:
            return NativeWindow::DefaultProc(message, wParam, lParam);
    }
}

// Enter presses the focused button, else the default one, else sends IDOK. Esc sends IDCANCEL
// without looking at any control.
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
        // A disabled button swallows Enter; there is no fallback to IDOK.
        if (hButton != nullptr && !IsWindowEnabled(hButton)) {
            return;
        }
        nId = hButton != nullptr ? hButton->Id() : IDOK;
    }
    // Posted, not sent, so a handler that destroys the dialog does not run inside the key handling
    // that called this.
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nId), BN_CLICKED), 0);
}

}  // namespace platform

BOOL CDialogEx::CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner) {
    // One object holds one window at a time. Destroying the window clears m_hWnd, after which the
    // object can create another.
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    auto* pDialog = platform::CreateTopLevelWindow<platform::DialogWindow>(&dialogTemplate, hOwner);
    // No object is attached yet, so the caption goes straight to DefaultProc and the class's
    // WindowProc never sees it.
    SetWindowTextA(pDialog, dialogTemplate.pszCaption);
    for (const DialogControl& control : dialogTemplate.controls) {
        HWND hControl = nullptr;
        switch (control.kind) {
            case WindowKind::Edit:
                hControl = pDialog->AddChild<platform::EditWindow>(control.nId, control.dwStyle);
                break;
            case WindowKind::ListBox:
                hControl = pDialog->AddChild<platform::ListBoxWindow>(control.nId, control.dwStyle);
                break;
            default:
                hControl = pDialog->AddChild<platform::NativeWindow>(control.nId, control.dwStyle,
                                                                     control.kind);
                break;
        }
        // The flags start from the template's style bits: with WS_VISIBLE and no WS_DISABLED a
        // control is both visible and enabled. They are set before CreateView, so the view is
        // built from the final state.
        hControl->m_bEnabled = (control.dwStyle & WS_DISABLED) == 0;
        hControl->m_bVisible = (control.dwStyle & WS_VISIBLE) != 0;
        SetWindowTextA(hControl, control.pszText);
    }
    Attach(pDialog);
    m_bEnded = false;
    // Without a backend the dialog still exists and takes messages, but nothing shows it.
    if (platform::UiBackend* pBackend = platform::CurrentUiBackend()) {
        pBackend->CreateView(pDialog);
    }
    // A false result means the handler placed the focus itself, so it is left alone. m_hWnd is
    // read again, not pDialog, because it turns null if the handler destroyed the dialog.
    if (OnInitDialog()) {
        platform::FocusFirstTabStop(m_hWnd);
    }
    return TRUE;
}
