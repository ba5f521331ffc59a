// CWnd and CEdit: objects that attach to native windows and see their messages first,
// as the Windows toolkit's window classes do.
#pragma once

#include "NativeWindow.h"
#include "WinTypes.h"

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys the window that is still attached, as the toolkit's window objects do.
    virtual ~CWnd();

    // Every message of the attached window passes here; what a class does not handle
    // goes on to Default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window class's own handling of a message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Attaches this object to the parent's control with the given id.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    HWND GetSafeHwnd() const { return m_hWnd; }
    void SetWindowText(const char* pszText);

    HWND m_hWnd = nullptr;
};

class CEdit : public CWnd {};
