// The native windows of the toolkit stand-in: what an HWND names.
//
// A native window keeps what the system keeps for a window on Windows: its control id,
// its text, its style, its parent and its children. It answers messages with the default
// procedure of its window class; a CWnd object attached to it (a dialog, or a control
// subclassed with SubclassDlgItem) sees every message first and passes on what it does
// not handle. The class knows nothing of the finder and nothing of how windows are drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system/WinTypes.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/linux/Resources.h"
#include "platform/ui/linux/WindowPeer.h"

class CWnd;

struct RECT {
    int left, top, right, bottom;
};

namespace platform {

// An icon that a window's own painting drew, at its place in the client area.
struct PaintedIcon {
    int x;
    int y;
    HICON hIcon;
};

class NativeWindow {
public:
    NativeWindow(HWND hParent, int nId, DWORD dwStyle, WindowKind kind = WindowKind::Static);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    virtual ~NativeWindow();

    // The window class's own handling of a message (DefWindowProc for plain windows).
    virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Makes a child window owned by this one.
    template <class Window, class... Args>
    Window* AddChild(Args&&... args) {
        auto child = std::make_unique<Window>(this, std::forward<Args>(args)...);
        Window* pChild = child.get();
        m_children.push_back(std::move(child));
        return pChild;
    }

    // Sends WM_DESTROY to this window and then to its children, as Windows does.
    void SendDestroy();
    // Hands a child over to the caller, who destroys it.
    std::unique_ptr<NativeWindow> ReleaseChild(HWND hChild);

    int Id() const { return m_nId; }
    DWORD Style() const { return m_dwStyle; }
    WindowKind Kind() const { return m_kind; }
    HWND Parent() const { return m_hParent; }
    virtual HWND OwnerWindow() const { return nullptr; }
    const std::string& Text() const { return m_strText; }
    HWND FindChild(int nId) const;
    const std::vector<std::unique_ptr<NativeWindow>>& Children() const { return m_children; }

    // The CWnd object that sees this window's messages first, if any.
    CWnd* Attached() const { return m_pAttached; }
    void SetAttached(CWnd* pAttached) { m_pAttached = pAttached; }
    // What draws the window; none while it is not on screen.
    WindowPeer* Peer() const { return m_pPeer; }
    void SetPeer(WindowPeer* pPeer) { m_pPeer = pPeer; }

    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    bool IsDefaultButton() const { return m_bDefaultButton; }
    bool IsIconic() const { return m_bIconic; }
    // Each sets one state and tells the peer; the first two give the state before.
    bool SetEnabled(bool bEnabled);
    bool SetVisible(bool bVisible);
    void SetDefaultButton(bool bDefault);
    void SetIconic(bool bIconic) { m_bIconic = bIconic; }

    // What the window's last WM_PAINT handling drew (platform/ui/linux/Paint.h).
    const std::vector<PaintedIcon>& PaintedIcons() const { return m_paintedIcons; }
    void SetPaintedIcons(std::vector<PaintedIcon> icons) { m_paintedIcons = std::move(icons); }
    // Top-level windows: screen coordinates; controls: their parent's client coordinates.
    const RECT& Rect() const { return m_rect; }
    // Where the window is; MoveWindow also tells the peer, the peer's own report of
    // where the window manager put it does not come back to it.
    void SetRect(const RECT& rect) { m_rect = rect; }

protected:
    std::string m_strText;

private:
    // Sets a state flag, tells the peer, and gives the flag's old value.
    bool ChangeState(bool NativeWindow::*pFlag, bool bValue);

    CWnd* m_pAttached = nullptr;
    WindowPeer* m_pPeer = nullptr;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    bool m_bDefaultButton = false;
    bool m_bIconic = false;
    std::vector<PaintedIcon> m_paintedIcons;
    RECT m_rect = {0, 0, 0, 0};
    HWND m_hParent;
    int m_nId;
    DWORD m_dwStyle;
    WindowKind m_kind;
    bool m_bDestroying = false;
    std::vector<std::unique_ptr<NativeWindow>> m_children;
};

}  // namespace platform

// Sends a message to a window and returns its result; 0 for a handle that names no window.
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
HWND GetParent(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL SetWindowTextA(HWND hWnd, const char* pszText);
// Destroys a window and its children; a top-level window is destroyed by whoever made it.
BOOL DestroyWindow(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, RECT* pRect);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// The focus as the user moved it on screen; no message, no peer call.
void NoteFocus(HWND hWnd);

namespace platform {
// Makes a top-level window (a dialog); the toolkit keeps it until DestroyWindow.
template <class Window, class... Args>
Window* CreateTopLevelWindow(Args&&... args);
void AdoptTopLevelWindow(std::unique_ptr<NativeWindow> window);

template <class Window, class... Args>
Window* CreateTopLevelWindow(Args&&... args) {
    auto window = std::make_unique<Window>(nullptr, std::forward<Args>(args)...);
    Window* pWindow = window.get();
    AdoptTopLevelWindow(std::move(window));
    return pWindow;
}
}  // namespace platform
