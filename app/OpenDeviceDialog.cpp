#include "OpenDeviceDialog.h"

#include "common/AppGlobals.h"
#include "common/LanguageTag.h"
#include "platform/os/Shell.h"
#include "report/Report.h"
#include "report/ReportModel.h"
#include "res/resource.h"

namespace {
const MessageMapEntry kEntries[] = {
    ON_COMMAND_ID(IDC_OPEN_BY_NAME, COpenDeviceDialog, OnOpenByName),
    ON_COMMAND_ID(IDC_OPEN_BY_IPV4_ADDRESS, COpenDeviceDialog, OnOpenByIPv4Address),
    ON_CONTROL_ID(LBN_DBLCLK, IDC_DEVICE_LIST, COpenDeviceDialog, OnDeviceListDblClk),
    ON_CONTROL_ID(LBN_SELCHANGE, IDC_DEVICE_LIST, COpenDeviceDialog, OnDeviceListSelChange),
};
// The chain of maps ends here. Cancel has no entry of its own, so IDCANCEL is left to the base
// dialog.
const MessageMap kMap = {nullptr, kEntries};
}  // namespace

COpenDeviceDialog::COpenDeviceDialog() : CDialogEx(IDD_OPEN_DEVICE) {}

const MessageMap* COpenDeviceDialog::GetMessageMap() const {
    return &kMap;
}

BOOL COpenDeviceDialog::OnInitDialog() {
    CDialogEx::OnInitDialog();

    const CReportModel* pReportWindow = g_AppGlobals.pReportWindow;
    SetWindowText(pReportWindow != nullptr ? pReportWindow->m_pszTitle : "");

    // Centred over the main dialog, its lower edge on the main dialog's lower edge.
    RECT owner{};
    RECT own{};
    if (GetWindowRect(GetParent(m_hWnd), &owner) && GetWindowRect(m_hWnd, &own)) {
        const int nWidth = own.right - own.left;
        const int nHeight = own.bottom - own.top;
        MoveWindow(m_hWnd, owner.left + ((owner.right - owner.left) - nWidth) / 2,
                   owner.bottom - nHeight, nWidth, nHeight, TRUE);
    }

    CListBox list(GetDlgItem(IDC_DEVICE_LIST));
    if (list.m_hWnd == nullptr || theDeviceInfo.m_nDevices < 1) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Each line as the table has it, with a mark for a device that cannot be reached as
    // things stand or that shares its address: the list covers the report that says why.
    const bool bGerman = IsGermanLanguageTag(g_AppGlobals.szLanguageTag);
    for (int i = 0; i < theDeviceInfo.m_nDevices && i <= kMaxDevices - 1; ++i) {
        const std::string line = DeviceListLine(theDeviceInfo.m_Devices[i]) +
                                 DeviceProblemMarks(theDeviceInfo, i, bGerman);
        list.AddString(line.c_str());
    }
    list.SetCurSel(0);
    // Selecting by program sends no notification: set the buttons for the first entry.
    OnDeviceListSelChange();
    return TRUE;
}

const DeviceEntry* COpenDeviceDialog::SelectedEntry() const {
    // GetCurSel gives a negative value when nothing is selected. The upper bounds repeat those of
    // the loop that filled the list.
    const int nIndex = CListBox(GetDlgItem(IDC_DEVICE_LIST)).GetCurSel();
    if (nIndex < 0 || nIndex > kMaxDevices - 1 || nIndex >= theDeviceInfo.m_nDevices) {
        return nullptr;
    }
    return &theDeviceInfo.m_Devices[nIndex];
}

void COpenDeviceDialog::OnDeviceListSelChange() {
    const DeviceEntry* pEntry = SelectedEntry();
    if (pEntry == nullptr) {
        return;
    }
    // These conditions mirror the texts DeviceUrl tries for each button, so an enabled button has
    // a URL to open. A change to one needs the same change to the other.
    EnableWindow(GetDlgItem(IDC_OPEN_BY_NAME),
                 pEntry->szDNSName[0] != '\0' || pEntry->szHostName[0] != '\0');
    EnableWindow(GetDlgItem(IDC_OPEN_BY_IPV4_ADDRESS), pEntry->szIPv4Address[0] != '\0');
}

void COpenDeviceDialog::OnOpenByName() {
    OpenDevice(OpenBy::Name);
}

void COpenDeviceDialog::OnOpenByIPv4Address() {
    OpenDevice(OpenBy::IPv4Address);
}

void COpenDeviceDialog::OnDeviceListDblClk() {
    // This way can also reach an IPv6 address, which neither button offers.
    OpenDevice(OpenBy::DoubleClick);
}

void COpenDeviceDialog::OnOK() {
    OpenDevice(OpenBy::DoubleClick);
}

void COpenDeviceDialog::OpenDevice(OpenBy way) {
    const DeviceEntry* pEntry = SelectedEntry();
    if (pEntry == nullptr) {
        return;
    }
    const std::optional<std::string> url = DeviceUrl(*pEntry, way);
    if (!url) {
        return;
    }
    const bool bGerman = IsGermanLanguageTag(g_AppGlobals.szLanguageTag);
    ReportSeparator();
    ReportF(bGerman ? "\xD6"
                      "ffne: %s \r\n"
                    : "Open: %s \r\n",
            url->c_str());
    ReportSeparator();
    // A failed open must not end the program as if the page had been opened: the report
    // keeps the address, so the user can open it by hand.
    if (!platform::OpenInBrowser(m_hWnd, url->c_str())) {
        ReportWrappedF(bGerman ? "ERROR: Kein Web-Browser lie\xDF sich f\xFCr %s starten.\r\n"
                               : "ERROR: No web browser could be started for %s\r\n",
                       url->c_str());
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(IDOK);
}
