#include "FinderApp.h"

#include <cstdio>
#include <cstring>

#include "FinderDialog.h"
#include "common/AppGlobals.h"
#include "platform/net/WinSock.h"
#include "platform/os/ComApartment.h"
#include "platform/os/Console.h"
#include "platform/os/UserLanguage.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/ResourceLanguage.h"
#include "platform/ui/Resources.h"
#include "res/resource.h"

CmorvalogfinderApp theApp;

BOOL CmorvalogfinderApp::InitInstance() {
    m_nExitCode = 0;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();

    ws::WSADATA data{};
    if (ws::WSAStartup(0x0202, &data) != 0) {
        StartUpFailed("Error: WSAStartup() failed.\n");
        return FALSE;
    }
    if ((data.wVersion & 0xFF) != 2 || (data.wVersion >> 8) != 2) {
        ws::WSACleanup();
        StartUpFailed("Error: WSAStartup() returned wrong version.\n");
        return FALSE;
    }

    // The language tag, the logo and the dialogs: one language for all three.
    platform::UseResourceLanguage(UserInterfaceIsGerman());
    std::memset(g_AppGlobals.szLanguageTag, 0, sizeof g_AppGlobals.szLanguageTag);
    if (platform::LoadResourceString(IDS_LANGUAGE_TAG, g_AppGlobals.szLanguageTag,
                                     sizeof g_AppGlobals.szLanguageTag) <= 0) {
        std::strncpy(g_AppGlobals.szLanguageTag, "en-US", sizeof g_AppGlobals.szLanguageTag - 1);
    }
    g_AppGlobals.szLanguageTag[sizeof g_AppGlobals.szLanguageTag - 1] = '\0';

    {
        // For the shell, which opens a device's page (COM on Windows).
        const platform::ComApartment com;
        CmorvalogfinderDlg dialog;
        dialog.m_pSearchOptions = m_pSearchOptions;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
        ws::WSACleanup();
    }
    return FALSE;
}

void CmorvalogfinderApp::StartUpFailed(const char* pszLine) {
    // A window program started from Explorer or a shortcut has no standard error: the
    // line then goes to the console that started it, or into a message box.
    platform::PrintForUser(pszLine, true);
    m_nExitCode = kExitStartUpFailed;
}

BOOL CmorvalogfinderApp::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_CHAR && m_pMainWnd != nullptr) {
        static_cast<CReportWindow*>(m_pMainWnd)->HandleReportKey(static_cast<UINT>(pMsg->wParam));
    }
    return CWinApp::PreTranslateMessage(pMsg);
}
