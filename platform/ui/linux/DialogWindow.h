// A dialog's native window in the stand-in, and what its dialog manager makes of Enter
// and Esc.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/linux/NativeWindow.h"
#include "platform/ui/linux/Resources.h"

namespace platform {

// A dialog's native window: it remembers its template and its owner.
class DialogWindow : public NativeWindow {
public:
    DialogWindow(HWND hParent, const DialogTemplate* pTemplate, HWND hOwner);
    // The dialog manager's part: the close box, the window icon, the default button.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const DialogTemplate* Template() const { return m_pTemplate; }
    HWND OwnerWindow() const override { return m_hOwner; }
    // The window icon (WM_SETICON); one icon group serves both sizes here.
    const IconResource* m_pIcon = nullptr;

private:
    const DialogTemplate* m_pTemplate;
    HWND m_hOwner;
};

enum class DialogKey { Enter, Escape };

// What the dialog manager makes of Enter and Esc in a dialog, posted as the command: Esc
// is Cancel; Enter presses the focused push button, else the default push button, else
// OK, and never a button that is disabled.
void PressDialogKey(HWND hDialog, HWND hFocus, DialogKey key);

}  // namespace platform
