// CmorvalogfinderApp: starts Windows Sockets, takes the language tag from the resources,
// runs the main finder dialog, and hands every typed character to the report.
#pragma once

#include "platform/ui/Wnd.h"

// Declared, not included: Windows' COM headers, which some users of this header take
// in first, define "interface" as a macro.
struct SearchOptions;

class CmorvalogfinderApp : public CWinApp {
public:
    // Restart alone: no data recovery, no autosave (the finder keeps nothing to recover).
    CmorvalogfinderApp() { m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART; }
    BOOL InitInstance() override;

    // The search options of the command line, for every search of the window; null for
    // the plain search.
    const SearchOptions* m_pSearchOptions = nullptr;
    // The program's exit status: kExitStartUpFailed when Windows Sockets could not be
    // started, else 0.
    static constexpr int kExitStartUpFailed = 2;
    int m_nExitCode = 0;

private:
    // Tells the user why the program ends before its window (one line) and sets the status.
    void StartUpFailed(const char* pszLine);
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

extern CmorvalogfinderApp theApp;
