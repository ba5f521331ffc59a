// Screen readers reach the dialogs through the desktop's accessibility bus (AT-SPI). What
// speaks to it lives in a module of its own (access/), loaded only once the desktop wants
// accessibility (DesktopAccessibility.h), so that the program runs without GLib and ATK
// otherwise. The module sees the dialogs through the host below and is told of every
// change the user could hear about.
#pragma once

#include <string>
#include <vector>

#include "platform/system/WinTypes.h"
#include "platform/ui/DialogTemplate.h"

namespace platform {

// What the module is told. Each call comes from the window's thread.
class AccessibilityEvents {
public:
    virtual ~AccessibilityEvents() = default;
    virtual void DialogShown(HWND hDialog) = 0;
    // Before the dialog's widgets go.
    virtual void DialogDestroyed(HWND hDialog) = 0;
    virtual void FocusMoved(HWND hWnd) = 0;
    // Enabled or visible.
    virtual void StateChanged(HWND hWnd) = 0;
    virtual void TextChanged(HWND hWnd) = 0;
    // The report's caret or selection, the list's selection.
    virtual void SelectionChanged(HWND hWnd) = 0;
    virtual void ItemsChanged(HWND hWnd) = 0;
    // Answers what the screen reader asked meanwhile, and takes no input: the search
    // calls it while it holds the thread.
    virtual void AnswerQueries() = 0;
};

// A place on screen, in pixels.
struct ScreenBox {
    int x = 0;
    int y = 0;
    int nWidth = 0;
    int nHeight = 0;
};

// What the module asks of the program: everything it knows of a window it learns here, so
// that it sees handles only and knows neither the stand-in's window classes nor the
// toolkit. Each call comes from the window's thread.
class AccessibilityHost {
public:
    virtual ~AccessibilityHost() = default;
    // The dialogs on screen, the oldest first.
    virtual std::vector<HWND> Dialogs() const = 0;
    virtual HWND Focus() const = 0;

    // A window's place among the others: its kind, its dialog (none for a dialog) and its
    // controls in template order.
    virtual WindowKind KindOf(HWND hWnd) const = 0;
    virtual HWND ParentOf(HWND hWnd) const = 0;
    virtual std::vector<HWND> ChildrenOf(HWND hWnd) const = 0;
    // Its text, as the control keeps it (Windows-1252).
    virtual std::string TextOf(HWND hWnd) const = 0;
    // Its state: enabled, visible, a tab stop, the dialog's default button, a dialog with
    // an owner (a dialog over another).
    virtual bool IsEnabled(HWND hWnd) const = 0;
    virtual bool IsVisible(HWND hWnd) const = 0;
    virtual bool IsTabStop(HWND hWnd) const = 0;
    virtual bool IsDefaultButton(HWND hWnd) const = 0;
    virtual bool HasOwner(HWND hDialog) const = 0;
    // Where it is drawn, on the screen or in its top window; false when it is not drawn.
    virtual bool BoxOf(HWND hWnd, bool bOnScreen, ScreenBox& box) const = 0;

    // A list box's lines (Windows-1252) and its selected line (-1: none).
    virtual std::vector<std::string> ItemsOf(HWND hList) const = 0;
    virtual int SelectedItem(HWND hList) const = 0;
    // An edit control's selection, as offsets in its own text; the caret is at its end.
    virtual void SelectionOf(HWND hEdit, int& nStart, int& nEnd) const = 0;
    // Where the character that begins at nShownByte of the text the control shows (UTF-8)
    // is drawn; false when it is not drawn or is scrolled out of view.
    virtual bool CharacterBox(HWND hEdit, int nShownByte, const std::string& character,
                              bool bOnScreen, ScreenBox& box) const = 0;

    // The name a picture control's image gives, in its dialog's language (UTF-8).
    virtual std::string ImageName(HWND hPicture) const = 0;
    // Done as the user's click or choice would be: posted, so it runs in the dialog's
    // own loop, not inside the screen reader's request.
    virtual void Click(HWND hButton) = 0;
    virtual void SelectItem(HWND hList, int nIndex) = 0;
    // Moves the report's caret (an offset in the control's own text).
    virtual void SetCaret(HWND hEdit, int nOffset) = 0;

    // The program's event loop, for what the module waits on (GLib's main context): a
    // descriptor watched until forgotten, pfnReady called when one of nEvents
    // (kDescriptor... bits) holds; a timeout, pfnDue called once after nMs.
    static constexpr int kDescriptorReadable = 1;
    static constexpr int kDescriptorWritable = 2;
    static constexpr int kDescriptorFailed = 4;
    virtual void WatchDescriptor(int nFd, int nEvents, void (*pfnReady)(int, void*),
                                 void* pContext) = 0;
    virtual void ForgetDescriptor(int nFd) = 0;
    virtual void AddTimeout(int nMs, void (*pfnDue)(void*), void* pContext) = 0;
    virtual void RemoveTimeout(void (*pfnDue)(void*), void* pContext) = 0;
};

// The module's one entry point, called once the desktop wants accessibility: it loads the
// bridge and exports the dialogs on screen.
using StartAccessibilityFunction = AccessibilityEvents* (*)(AccessibilityHost* pHost);
inline constexpr const char* kStartAccessibilityName = "MorvaStartAccessibility";

// The module's events while it is loaded; none before, and never when the desktop does not
// want accessibility or NO_AT_BRIDGE=1 turns it off.
AccessibilityEvents* Accessibility();

// Tells the module of a change, when it is loaded.
template <class... Args>
void TellAccessibility(void (AccessibilityEvents::*pfnEvent)(Args...), Args... args) {
    if (AccessibilityEvents* pEvents = Accessibility()) {
        (pEvents->*pfnEvent)(args...);
    }
}

// Called whenever the thread waits with a dialog drawn, also within a search: the first
// call starts watching whether the desktop wants accessibility (GNOME_ACCESSIBILITY=1: it
// does), later ones take the watch's news without waiting; the module loads when it is
// wanted.
void FollowAccessibility();

}  // namespace platform
