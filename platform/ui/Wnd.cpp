// The message maps and the application object, the same on every system.
#include "platform/ui/Wnd.h"

#include "platform/os/RestartManager.h"
#include "platform/ui/WindowText.h"

namespace {

CWinApp* g_pApp = nullptr;

// Finds the entry for a message: WM_COMMAND by notification code and control id, the
// others by message alone; a derived class's map comes before its base's.
const MessageMapEntry* FindEntry(const MessageMap* pMap, UINT message, WPARAM wParam) {
    for (; pMap != nullptr; pMap = pMap->pBase) {
        for (const MessageMapEntry& entry : pMap->entries) {
            if (entry.message != message) {
                continue;
            }
            if (message != WM_COMMAND ||
                (entry.code == HIWORD(wParam) && entry.id == LOWORD(wParam))) {
                return &entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

CWnd::~CWnd() {
    if (HWND hWnd = Detach()) {
        DestroyWindow(hWnd);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const MessageMapEntry* pEntry = FindEntry(GetMessageMap(), message, wParam)) {
        return pEntry->handler(this, wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

void CWnd::SetWindowText(const char* pszText) {
    platform::SetWindowText1252(m_hWnd, pszText);
}

CWinApp::CWinApp() {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    if ((m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0) {
        platform::RegisterForRestart();
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* /*pMsg*/) {
    return FALSE;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}
