/*
 * Runs searches from a dialog and shows their progress in the report. Initialisation posts the
 * search command, and OnSearch fills the report and theDeviceInfo on the window's own thread. When
 * devices were found, it posts the command that opens the device dialog. The steps are chained by
 * posted messages, so each handler returns before the next one starts. While a search runs,
 * g_pSearchSink points to this dialog's sink, through which the window stays responsive.
 */
#include "FinderDialog.h"

#include "NothingFound.h"
#include "OpenDeviceDialog.h"
#include "common/AppGlobals.h"
#include "discovery/DeviceInfo.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/KeepResponsive.h"
#include "platform/ui/Resources.h"
#include "res/resource.h"

namespace {

const MessageMapEntry kEntries[] = {
    ON_MESSAGE_VOID(WM_PAINT, CmorvalogfinderDlg, OnPaint),
    ON_MESSAGE_QUERY(WM_QUERYDRAGICON, CmorvalogfinderDlg, OnQueryDragIcon),
    ON_MESSAGE_PARAMS(WM_DPICHANGED, CmorvalogfinderDlg, OnDpiChanged),
    ON_COMMAND_ID(IDC_SEARCH, CmorvalogfinderDlg, OnSearch),
    ON_COMMAND_ID(IDC_QUIT, CmorvalogfinderDlg, OnQuit),
    ON_COMMAND_ID(IDC_OPEN_DEVICE, CmorvalogfinderDlg, OnOpenDevice),
    ON_COMMAND_ID(IDC_SEARCH_AGAIN, CmorvalogfinderDlg, OnSearchAgain),
};

}  // namespace

const MessageMap* CmorvalogfinderDlg::GetMessageMap() const {
    // The base map is asked for by its class name; a plain call would be virtual and come back to
    // this method without end.
    static const MessageMap map = {CReportWindow::GetMessageMap(), kEntries};
    return &map;
}

CmorvalogfinderDlg::CmorvalogfinderDlg()
    : m_hIcon(LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME_ICON))),
      m_hSmallIcon(platform::LoadSmallIcon(IDR_MAINFRAME_ICON)) {
    m_nReportEditID = IDC_REPORT;
    m_pszTitle = "morva-finder version " MORVA_VERSION;
    // The application must have set the tag before it constructs this dialog, as InitInstance
    // does; an empty tag becomes English.
    m_pszLanguageTag = g_AppGlobals.szLanguageTag[0] != '\0' ? g_AppGlobals.szLanguageTag : "en-US";
    m_pszBuildDate = __DATE__;
    m_pszBuildTime = __TIME__;
    // The report control is 282 dialog units wide, a character about 4 of them, less the
    // scroll bar: the program's own long lines break where they still fit.
    m_nWrapColumn = 66;
}

BOOL CmorvalogfinderDlg::OnInitDialog() {
    CReportWindow::OnInitDialog();
    // The ID and code that the control notifies with are set before subclassing, so they are in
    // place when its messages begin to reach the object.
    if (m_pReportEdit != nullptr) {
        m_pReportEdit->m_nNotifyID = IDC_REPORT;
        m_pReportEdit->m_nNotifyCode = kReportDragEndedCode;
        m_pReportEdit->SubclassDlgItem(IDC_REPORT, this);
    }
    SetWindowText(m_pszTitle);
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    ResetReport();
    // From here on the open-device dialog finds this window through the globals and takes its
    // title from it.
    g_AppGlobals.pReportWindow = this;
    // The first search starts once the modal loop runs, after this initialisation.
    PostMessageA(m_hWnd, WM_COMMAND, IDC_SEARCH, 0);
    return TRUE;
}

void CmorvalogfinderDlg::OnSearch() {
    const HCURSOR hPrevious = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Drawn once the search first waits, not for each of the lines that open it.
    HoldReportDrawing();
    ResetReport();
    WriteSeparator();
    // Set for the length of the search alone, so that Waiting is called for this window's searches
    // and no pointer to the dialog stays behind.
    g_pSearchSink = &m_searchSink;
    theDeviceInfo.SearchDevices(m_pSearchOptions);
    g_pSearchSink = nullptr;
    // After a search that failed, its error says what went wrong.
    if (theDeviceInfo.m_nDevices == 0 && theDeviceInfo.m_nUnlistedDevices == 0 && m_nErrors == 0) {
        ReportNothingFound(theDeviceInfo.m_asked);
    }
    FlushReport();

    // Listed devices alone count here. With none listed but one unlisted, the notice above is left
    // out and the open button is still disabled, also when an earlier search had enabled it.
    const bool bFound = theDeviceInfo.m_nDevices > 0;
    if (HWND hOpenDevice = GetDlgItem(IDC_OPEN_DEVICE)) {
        EnableWindow(hOpenDevice, bFound);
    }
    if (HWND hSearchAgain = GetDlgItem(IDC_SEARCH_AGAIN)) {
        EnableWindow(hSearchAgain, TRUE);
    }
    if (bFound) {
        HWND hOpenDevice = GetDlgItem(IDC_OPEN_DEVICE);
        // The button must be enabled before it can take the focus. The message, with TRUE to say
        // that a handle is passed, also lets the dialog manager update its default button.
        SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hOpenDevice), TRUE);
        SetFocus(hOpenDevice);
        // Posted, not called: the device dialog is modal, and a direct call would keep the wait
        // cursor until it closed.
        PostMessageA(m_hWnd, WM_COMMAND, IDC_OPEN_DEVICE, 0);
    }
    SetCursor(hPrevious);
}

void CResponsiveSearch::Waiting() {
    platform::KeepResponsive();
}

void CmorvalogfinderDlg::OnSearchAgain() {
    PostMessageA(m_hWnd, WM_COMMAND, IDC_SEARCH, 0);
}

void CmorvalogfinderDlg::OnQuit() {
    PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CmorvalogfinderDlg::OnOpenDevice() {
    // IDOK means that a page was handed to the browser, and ending this dialog then ends the
    // program. After a cancel or a failed open the window stays, with its report.
    COpenDeviceDialog dialog;
    if (dialog.DoModal() == IDOK) {
        EndDialog(IDOK);
    }
}

void CmorvalogfinderDlg::OnPaint() {
    if (!IsIconic(m_hWnd)) {
        Default(WM_PAINT, 0, 0);
        return;
    }
    // BeginPaint and EndPaint also mark the window as drawn; without them Windows would keep
    // sending WM_PAINT.
    PAINTSTRUCT paint{};
    HDC hDC = BeginPaint(m_hWnd, &paint);
    SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // The added 1 rounds an odd remainder up: a client area 37 wide and an icon 32 wide give (37 -
    // 32 + 1) / 2 = 3.
    const int x = (client.right - client.left - cxIcon + 1) / 2;
    const int y = (client.bottom - client.top - cyIcon + 1) / 2;
    DrawIcon(hDC, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

// The low word of wParam is the new DPI, 144 at 150 %, and lParam points to the suggested window
// rectangle; both go on unchanged to the default handling.
LRESULT CmorvalogfinderDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    // The title bar's icon for the new scale; the dialog takes its place and its logo.
    m_hSmallIcon = platform::LoadSmallIcon(IDR_MAINFRAME_ICON, LOWORD(wParam));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    return Default(WM_DPICHANGED, wParam, lParam);
}

HICON CmorvalogfinderDlg::OnQueryDragIcon() {
    return m_hIcon;
}
