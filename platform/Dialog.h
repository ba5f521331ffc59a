// Dialog templates as data, and CDialogEx, the dialog that is built from one.
#pragma once

#include <span>

#include "Wnd.h"

enum class ControlKind { Static, Button, Edit, ListBox, GroupBox, Picture };

// One control of a dialog template; positions and sizes are in dialog units.
struct DialogControl {
    int nId;
    ControlKind kind;
    const char* pszText;
    short x, y, cx, cy;
    DWORD dwStyle;
};

// A dialog template in one language: the dialog and its controls in tab order.
struct DialogTemplate {
    UINT nId;
    short cx, cy;
    DWORD dwStyle;
    const char* pszCaption;
    std::span<const DialogControl> controls;
};

class CDialogEx : public CWnd {
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Builds the dialog window and its controls from the template, then initialises it.
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate);
    virtual BOOL OnInitDialog();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};
