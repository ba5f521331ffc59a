#include "platform/ui/linux/fltk/Input.h"

#include <FL/Fl.H>
#include <FL/fl_utf8.h>

#include <algorithm>

#include "platform/access/Accessibility.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowCalls.h"
#include "platform/ui/linux/DialogWindow.h"
#include "platform/ui/linux/fltk/DialogView.h"
#include "platform/ui/linux/fltk/FltkBackend.h"
#include "platform/ui/linux/fltk/X11Desktop.h"

namespace platform {
namespace {

// The events of the user's input, which a disabled window does not take.
bool IsInput(int event) {
    switch (event) {
        case FL_PUSH:
        case FL_RELEASE:
        case FL_DRAG:
        case FL_MOUSEWHEEL:
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_SHORTCUT:
        case FL_CLOSE:
        case FL_PASTE:
        case FL_DND_ENTER:
        case FL_DND_DRAG:
        case FL_DND_RELEASE:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool KeyOrigin::TakeKeyDown(int nKey, unsigned long nTime, const Fl_Window* pWindow) {
    const bool bRepeat = nKey == m_nKey && (m_bHeld || m_nReleaseTime == nTime);
    const bool bTaken = !bRepeat || pWindow == m_pWindow;
    if (bTaken) {
        m_nKey = nKey;
        m_pWindow = pWindow;
    }
    m_bHeld = true;
    m_nReleaseTime.reset();
    return bTaken;
}

void KeyOrigin::KeyUp(int nKey, unsigned long nTime) {
    if (nKey == m_nKey) {
        m_bHeld = false;
        m_nReleaseTime = nTime;
    }
}

void KeyOrigin::GotFocus() {
    // The X server's own state of the key.
    if (m_bHeld && !Fl::get_key(m_nKey)) {
        m_bHeld = false;
        m_nReleaseTime.reset();
    }
}

int DispatchEvent(int event, Fl_Window* pWindow) {
    FltkBackend& backend = *TheFltkBackend();
    KeyOrigin& keys = backend.Keys();
    if (event == FL_KEYUP) {
        keys.KeyUp(Fl::event_key(), X11Desktop::EventTime());
    } else if (event == FL_FOCUS) {
        keys.GotFocus();
    } else if (event == FL_KEYBOARD &&
               !keys.TakeKeyDown(Fl::event_key(), X11Desktop::EventTime(), pWindow)) {
        return 1;  // a repeat of a key that went down in another window
    }
    auto* pDialogView = dynamic_cast<DialogView*>(pWindow);
    HWND hDialog = pDialogView != nullptr ? pDialogView->Handle() : nullptr;
    // A disabled dialog (the owner of a modal dialog) takes no input, whether or not a
    // window manager keeps the user away from it.
    if (IsInput(event) && IsWindow(hDialog) && !IsWindowEnabled(hDialog)) {
        return 1;
    }
    if (event == FL_KEYBOARD && pWindow != nullptr) {
        const int nKey = Fl::event_key();
        HWND hFocus = backend.HandleOf(Fl::focus());
        if (hDialog != nullptr && nKey == FL_Escape) {
            PressDialogKey(hDialog, hFocus, DialogKey::Escape);
            return 1;
        }
        if (hDialog != nullptr && (nKey == FL_Enter || nKey == FL_KP_Enter)) {
            PressDialogKey(hDialog, hFocus, DialogKey::Enter);
            return 1;
        }
        const std::string_view text(Fl::event_text() != nullptr ? Fl::event_text() : "",
                                    static_cast<size_t>(std::max(0, Fl::event_length())));
        if (const UINT nChar = CharCodeOfKey(nKey, Fl::event_state(), text); nChar != 0) {
            PostMessageA(hFocus != nullptr ? hFocus : hDialog, WM_CHAR, nChar, 0);
        }
    }
    const int nResult = Fl::handle_(event, pWindow);
    if (HWND hFocus = backend.HandleOf(Fl::focus()); hFocus != nullptr && hFocus != GetFocus()) {
        NoteFocus(hFocus);
        TellAccessibility(&AccessibilityEvents::FocusMoved, hFocus);
    }
    return nResult;
}

UINT CharCodeOfKey(int nKey, int nState, std::string_view text) {
    // Alt makes a system character (WM_SYSCHAR), and Ctrl types a control character
    // with a letter only: neither is a WM_CHAR of the typed text.
    if ((nState & FL_ALT) != 0) {
        return 0;
    }
    if ((nState & FL_CTRL) != 0) {
        return nKey >= 'a' && nKey <= 'z' ? static_cast<UINT>(nKey - 'a' + 1) : 0;
    }
    if (text.empty()) {
        return 0;
    }
    int nLength = 0;
    const unsigned nCodePoint = fl_utf8decode(text.data(), text.data() + text.size(), &nLength);
    return nCodePoint < 0x100 ? nCodePoint : 0;
}

}  // namespace platform
