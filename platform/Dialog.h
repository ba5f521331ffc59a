// Dialog templates as data, the resource lookup by the user's language, and CDialogEx,
// the dialog that is built from a template and runs modally.
#pragma once

#include <span>

#include "NativeWindow.h"
#include "Resources.h"
#include "Wnd.h"

using ControlKind = platform::WindowKind;

// One control of a dialog template; positions and sizes are in dialog units. Texts are
// Windows-1252.
struct DialogControl {
    int nId;
    ControlKind kind;
    const char* pszText;
    short x, y, cx, cy;
    DWORD dwStyle;
    UINT nImageId = 0;  // a picture control's bitmap resource
};

// A dialog template in one language: the dialog and its controls in tab order.
struct DialogTemplate {
    UINT nId;
    short cx, cy;
    DWORD dwStyle;
    const char* pszCaption;
    std::span<const DialogControl> controls;
};

namespace platform {

// A dialog's native window: it remembers its template and its owner.
class DialogWindow : public NativeWindow {
public:
    DialogWindow(HWND hParent, const DialogTemplate* pTemplate, HWND hOwner);
    const DialogTemplate* Template() const { return m_pTemplate; }
    HWND OwnerWindow() const override { return m_hOwner; }
    // The window icon (WM_SETICON); one icon group serves both sizes here.
    const IconResource* m_pIcon = nullptr;

private:
    const DialogTemplate* m_pTemplate;
    HWND m_hOwner;
};

// The resources: templates by id in German and English; the user's interface language
// picks one (design: LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
void RegisterDialogTemplate(UINT nId, const DialogTemplate* pGerman,
                            const DialogTemplate* pEnglish);
const DialogTemplate* FindDialogTemplate(UINT nId);

enum class DialogKey { Enter, Escape };

// What the dialog manager makes of Enter and Esc in a dialog, posted as the command: Esc
// is Cancel; Enter presses the focused push button, else the default push button, else
// OK, and never a button that is disabled.
void PressDialogKey(HWND hDialog, HWND hFocus, DialogKey key);

}  // namespace platform

class CDialogEx : public CWnd {
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Builds the dialog from its template in the user's language, runs it until
    // EndDialog and returns the value given there (-1 when there is no template).
    virtual intptr_t DoModal();
    // Builds the dialog window and its controls from a template, then initialises it.
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner = nullptr);
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FocusFirstTabStop();
    void SetDefaultButton(HWND hButton);

    bool m_bEnded = false;
    int m_nModalResult = -1;
};
