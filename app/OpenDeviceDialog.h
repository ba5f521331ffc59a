// COpenDeviceDialog: lists the devices of the last search and opens the chosen one's web
// page in the default browser, by name or by IP address. Ends with IDOK once a page was
// handed to the browser.
#pragma once

#include "DeviceChoice.h"
#include "platform/ui/Dialog.h"

// A marker base with nothing in it: it names the open-device dialog as a writer to the
// report (through the registered report window, as every writer does) and adds neither
// data nor behaviour, so the dialog's layout is that of CDialogEx alone.
class CReportTarget {};

class COpenDeviceDialog : public CDialogEx, CReportTarget {
public:
    COpenDeviceDialog();

    BOOL OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    // Enter: opens the chosen device as a double-click does (the dialog has no OK button,
    // and the toolkit's own OK would end it, and with it the program, opening nothing).
    void OnOK() override;

    void OnOpenByName();
    void OnOpenByIPv4Address();
    void OnDeviceListDblClk();
    void OnDeviceListSelChange();

private:
    // The table entry the list box has selected; none without a valid selection.
    const DeviceEntry* SelectedEntry() const;
    void OpenDevice(OpenBy way);
};
