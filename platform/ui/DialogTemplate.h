// Dialog templates as data, in German and English, and their lookup by the user's
// interface language. One set of templates serves every system: the Linux stand-in builds
// its windows from them, on Windows they become the in-memory templates that the dialog
// manager creates the dialogs from.
#pragma once

#include <span>

#include "platform/system/WinTypes.h"

// What a window is: the dialog itself, or the kind of one of its controls.
enum class WindowKind { Dialog, Static, Button, Edit, ListBox, GroupBox, Picture };

// One control of a dialog template; positions and sizes are in dialog units. Texts are
// Windows-1252. Styles are Windows' own; WS_CHILD and the window class follow from the
// kind.
struct DialogControl {
    int nId;
    WindowKind kind;
    const char* pszText;
    short x, y, cx, cy;
    DWORD dwStyle;
    UINT nImageId = 0;  // a picture control's bitmap resource
};

// A dialog template in one language: the dialog and its controls in tab order. Every
// dialog is a popup with caption, system menu and modal frame in the shell dialog font;
// the style names what a dialog has beyond that.
struct DialogTemplate {
    UINT nId;
    short cx, cy;
    DWORD dwStyle;
    const char* pszCaption;
    std::span<const DialogControl> controls;
    DWORD dwExStyle = 0;
};

namespace platform {

// The resources: templates by id in German and English; the resource language
// (UseResourceLanguage, else the user's) picks one.
void RegisterDialogTemplate(UINT nId, const DialogTemplate* pGerman,
                            const DialogTemplate* pEnglish);
const DialogTemplate* FindDialogTemplate(UINT nId);

}  // namespace platform
