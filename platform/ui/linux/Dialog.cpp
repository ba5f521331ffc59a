// The stand-in's CDialogEx: a dialog's windows built from its template, and the focus
// on its first tab stop; the dialog window's own manager is platform/ui/linux/DialogWindow.cpp.
#include "platform/ui/Dialog.h"

#include "platform/ui/linux/DialogWindow.h"

#include "platform/ui/linux/EditWindow.h"
#include "platform/ui/linux/ListBoxWindow.h"
#include "platform/ui/linux/UiBackend.h"

namespace platform {
namespace {

// The dialog manager gives the focus to the first visible, enabled tab stop.
void FocusFirstTabStop(HWND hDialog) {
    if (!IsWindow(hDialog)) {
        return;
    }
    for (const auto& child : hDialog->Children()) {
        if ((child->Style() & WS_TABSTOP) != 0 && child->IsVisible() && child->IsEnabled()) {
            SetFocus(child.get());
            return;
        }
    }
}

}  // namespace

}  // namespace platform

BOOL CDialogEx::CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    auto* pDialog = platform::CreateTopLevelWindow<platform::DialogWindow>(&dialogTemplate, hOwner);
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
        hControl->SetEnabled((control.dwStyle & WS_DISABLED) == 0);
        hControl->SetVisible((control.dwStyle & WS_VISIBLE) != 0);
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
