// CWnd and the control classes: objects that attach to native windows and see their
// messages first, with message maps that bind messages and command ids to handlers, as
// the Windows toolkit's classes do.
#pragma once

#include <span>

#include "platform/system/WinTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WindowCalls.h"

class CWnd;
class CScrollBar;

// One message-map entry: the message, for WM_COMMAND the notification code and the
// control id, and the handler, called through a small adapter for its signature.
struct MessageMapEntry {
    UINT message;
    UINT code;
    int id;
    LRESULT (*handler)(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* pBase;
    std::span<const MessageMapEntry> entries;
};

namespace platform {
template <class T, void (T::*Handler)()>
LRESULT CallVoid(CWnd* pWnd, WPARAM, LPARAM) {
    (static_cast<T*>(pWnd)->*Handler)();
    return 0;
}
template <class T, void (T::*Handler)(UINT, UINT, CScrollBar*)>
LRESULT CallScroll(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
    (static_cast<T*>(pWnd)->*Handler)(LOWORD(wParam), HIWORD(wParam),
                                      reinterpret_cast<CScrollBar*>(lParam));
    return 0;
}
// A handler that answers with a handle.
template <class T, auto Handler>
LRESULT CallQuery(CWnd* pWnd, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>((static_cast<T*>(pWnd)->*Handler)());
}
// A handler that takes the message's parameters and answers.
template <class T, auto Handler>
LRESULT CallWithParams(CWnd* pWnd, WPARAM wParam, LPARAM lParam) {
    return (static_cast<T*>(pWnd)->*Handler)(wParam, lParam);
}
}  // namespace platform

#define ON_COMMAND_ID(id, cls, fn) \
    { WM_COMMAND, BN_CLICKED, id, &platform::CallVoid<cls, &cls::fn> }
#define ON_CONTROL_ID(code, id, cls, fn) \
    { WM_COMMAND, code, id, &platform::CallVoid<cls, &cls::fn> }
#define ON_MESSAGE_VOID(message, cls, fn) \
    { message, 0, 0, &platform::CallVoid<cls, &cls::fn> }
#define ON_MESSAGE_SCROLL(message, cls, fn) \
    { message, 0, 0, &platform::CallScroll<cls, &cls::fn> }
#define ON_MESSAGE_PARAMS(message, cls, fn) \
    { message, 0, 0, &platform::CallWithParams<cls, &cls::fn> }
#define ON_MESSAGE_QUERY(message, cls, fn) \
    { message, 0, 0, &platform::CallQuery<cls, &cls::fn> }

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys the window that is still attached, as the toolkit's window objects do.
    virtual ~CWnd();

    // Every message of the attached window passes here: the message map first, then
    // what the class does by default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual const MessageMap* GetMessageMap() const { return nullptr; }
    // The window class's own handling of a message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Attaches this object to the parent's control with the given id.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    void SetWindowText(const char* pszText);
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    static CWnd* FromHandlePermanent(HWND hWnd);

    HWND m_hWnd = nullptr;

protected:
    // What the class does with a message its map does not name.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
};

class CEdit : public CEditT<CWnd> {};
class CScrollBar : public CWnd {};

// The restart manager's support: restart the program after a crash or an update.
inline constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

// The program object: start-up, message pre-translation and the main window.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Registers the program with the system's restart manager when the support flags
    // ask for it.
    virtual BOOL InitInstance();
    // Sees every message the modal loops take, before it is dispatched; TRUE eats it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    CWnd* m_pMainWnd = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;
};

CWinApp* AfxGetApp();
// The module whose resources the program loads: the program itself.
HINSTANCE AfxGetInstanceHandle();
