// Dialog templates 102 (the main finder dialog) and 129 (the open-device dialog), in
// German and English. Positions and sizes are dialog units; texts are Windows-1252.
#include "platform/Dialog.h"
#include "platform/WinMessages.h"
#include "resource.h"

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kReportEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
constexpr DWORD kLogo = WS_VISIBLE | SS_BITMAP | SS_REALSIZEIMAGE;
constexpr DWORD kDeviceList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                              LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL;
constexpr DWORD kMainDialog = WS_VISIBLE | WS_MINIMIZEBOX;

constexpr DialogControl kMainEnglish[] = {
    {IDC_SEARCH, WindowKind::Button, "Search", 144, 90, 50, 14, WS_TABSTOP},
    {IDC_OPEN_DEVICE, WindowKind::Button, "Open Device", 18, 90, 78, 14, kButton | WS_DISABLED},
    {IDC_QUIT, WindowKind::Button, "Quit", 252, 90, 50, 14, kButton},
    {-1, WindowKind::GroupBox, "Device Search Results", 12, 114, 294, 204, kGroupBox},
    {IDC_REPORT, WindowKind::Edit, "", 18, 126, 282, 186, kReportEdit},
    {-1, WindowKind::Picture, "", 23, 12, 267, 70, kLogo, IDB_LOGO},
    {IDC_SEARCH_AGAIN, WindowKind::Button, "Search again", 138, 90, 69, 14, kButton | WS_DISABLED},
};

constexpr DialogControl kMainGerman[] = {
    {IDC_SEARCH, WindowKind::Button, "Suchen", 144, 90, 50, 14, WS_TABSTOP},
    {IDC_OPEN_DEVICE, WindowKind::Button,
     "Ger\xE4t \xF6"
     "ffnen",
     18, 90, 78, 14, kButton | WS_DISABLED},
    {IDC_QUIT, WindowKind::Button, "Beenden", 252, 90, 50, 14, kButton},
    {-1, WindowKind::GroupBox, "Ergebnis der Ger\xE4tesuche", 12, 114, 294, 204, kGroupBox},
    {IDC_REPORT, WindowKind::Edit, "", 18, 126, 282, 186, kReportEdit},
    {-1, WindowKind::Picture, "", 23, 12, 267, 70, kLogo, IDB_LOGO},
    {IDC_SEARCH_AGAIN, WindowKind::Button, "Nochmal suchen", 138, 90, 69, 14,
     kButton | WS_DISABLED},
};

constexpr DialogControl kOpenEnglish[] = {
    {-1, WindowKind::GroupBox, "Select device to open", 6, 12, 300, 174, kGroupBox},
    {IDC_DEVICE_LIST, WindowKind::ListBox, "", 12, 30, 288, 150, kDeviceList},
    {-1, WindowKind::GroupBox, "Open device ...", 6, 192, 300, 32, kGroupBox},
    {IDC_OPEN_BY_NAME, WindowKind::Button, "by Name", 12, 204, 48, 14, kButton},
    {IDC_OPEN_BY_IPV4_ADDRESS, WindowKind::Button, "by IP-Address", 108, 204, 72, 14, kButton},
    {IDCANCEL, WindowKind::Button, "Cancel", 240, 204, 56, 14, kButton},
};

constexpr DialogControl kOpenGerman[] = {
    {-1, WindowKind::GroupBox,
     "Auswahl des Ger\xE4tes, das ge\xF6"
     "ffnet werden soll",
     6, 12, 300, 174, kGroupBox},
    {IDC_DEVICE_LIST, WindowKind::ListBox, "", 12, 30, 288, 150, kDeviceList},
    {-1, WindowKind::GroupBox,
     "Ger\xE4t \xF6"
     "ffnen ...",
     6, 192, 300, 32, kGroupBox},
    {IDC_OPEN_BY_NAME, WindowKind::Button, "mit Name", 12, 204, 48, 14, kButton},
    {IDC_OPEN_BY_IPV4_ADDRESS, WindowKind::Button, "mit IP-Adresse", 108, 204, 72, 14, kButton},
    {IDCANCEL, WindowKind::Button, "Abbrechen", 240, 204, 56, 14, kButton},
};

constexpr DialogTemplate kMainDialogEnglish = {IDD_MORVALOGFINDER_DIALOG,
                                               315,
                                               326,
                                               kMainDialog,
                                               "morva-finder",
                                               kMainEnglish,
                                               WS_EX_APPWINDOW};
constexpr DialogTemplate kMainDialogGerman = {
    IDD_MORVALOGFINDER_DIALOG, 315, 326, kMainDialog, "morva-finder", kMainGerman, WS_EX_APPWINDOW};
constexpr DialogTemplate kOpenDialogEnglish = {IDD_OPEN_DEVICE, 315,         230, 0,
                                               "morva-finder",  kOpenEnglish};
constexpr DialogTemplate kOpenDialogGerman = {IDD_OPEN_DEVICE, 315,        230, 0,
                                              "morva-finder",  kOpenGerman};

}  // namespace

void RegisterFinderDialogTemplates() {
    platform::RegisterDialogTemplate(IDD_MORVALOGFINDER_DIALOG, &kMainDialogGerman,
                                     &kMainDialogEnglish);
    platform::RegisterDialogTemplate(IDD_OPEN_DEVICE, &kOpenDialogGerman, &kOpenDialogEnglish);
}
