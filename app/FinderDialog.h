// CmorvalogfinderDlg: the main finder dialog. It shows the logo, the buttons and the
// report, searches as soon as it is shown and on Search again, and opens the
// open-device dialog after every search that found devices.
#pragma once

#include "platform/Resources.h"
#include "report/ReportWindow.h"

class CmorvalogfinderDlg : public CReportWindow {
public:
    CmorvalogfinderDlg();

    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;

    void OnSearch();
    void OnQuit();
    void OnOpenDevice();
    void OnSearchAgain();

    HICON m_hIcon;
};
