// The stand-in's dialog window and its dialog manager: the close box, the window icon,
// the default push button, Enter and Esc.
#include "platform/ui/linux/DialogWindow.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinMessages.h"

namespace platform {
namespace {

// WM_NEXTDLGCTL with a control: that control becomes the default push button, if it is one.
void MakeDefaultButton(HWND hDialog, HWND hButton) {
    for (const auto& child : hDialog->Children()) {
        const bool bDefault = child.get() == hButton && child->Kind() == WindowKind::Button;
        child->SetDefaultButton(bDefault);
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
            if (WindowPeer* pPeer = Peer()) {
                pPeer->IconChanged();
            }
            return 0;
        case WM_NEXTDLGCTL:
            if (lParam != 0) {
                HWND hControl = reinterpret_cast<HWND>(wParam);
                MakeDefaultButton(this, hControl);
                SetFocus(hControl);
            }
            return 0;
        default:
            return NativeWindow::DefaultProc(message, wParam, lParam);
    }
}

void PressDialogKey(HWND hDialog, HWND hFocus, DialogKey key) {
    if (!IsWindow(hDialog)) {
        return;
    }
    int nId = IDCANCEL;
    if (key == DialogKey::Enter) {
        HWND hButton = IsWindow(hFocus) && hFocus->Kind() == WindowKind::Button ? hFocus : nullptr;
        for (const auto& child : hDialog->Children()) {
            if (hButton == nullptr && child->IsDefaultButton()) {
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
