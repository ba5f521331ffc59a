// CmorvalogfinderApp: starts Windows Sockets, takes the language tag from the resources,
// runs the main finder dialog, and hands every typed character to the report.
#pragma once

#include "platform/Wnd.h"

class CmorvalogfinderApp : public CWinApp {
public:
    // Restart alone: no data recovery, no autosave (the finder keeps nothing to recover).
    CmorvalogfinderApp() { m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART; }
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

extern CmorvalogfinderApp theApp;
