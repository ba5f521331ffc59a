// Dialog templates 102 (the main finder dialog) and 129 (the open-device dialog), in
// German and English. Positions and sizes are dialog units; texts are Windows-1252.
#include "platform/Dialog.h"
#include "platform/WinMessages.h"
#include "resource.h"

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kReportEdit =
    WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL;

constexpr DialogControl kMainEnglish[] = {
    {IDC_SEARCH, ControlKind::Button, "Search", 144, 90, 50, 14, WS_TABSTOP},
    {IDC_OPEN_DEVICE, ControlKind::Button, "Open Device", 18, 90, 78, 14, kButton | WS_DISABLED},
    {IDC_QUIT, ControlKind::Button, "Quit", 252, 90, 50, 14, kButton},
    {-1, ControlKind::GroupBox, "Device Search Results", 12, 114, 294, 204, WS_VISIBLE},
    {IDC_REPORT, ControlKind::Edit, "", 18, 126, 282, 186, kReportEdit},
    {-1, ControlKind::Picture, "", 23, 12, 267, 70, WS_VISIBLE, IDB_LOGO},
    {IDC_SEARCH_AGAIN, ControlKind::Button, "Search again", 138, 90, 69, 14, kButton | WS_DISABLED},
};

constexpr DialogControl kMainGerman[] = {
    {IDC_SEARCH, ControlKind::Button, "Suchen", 144, 90, 50, 14, WS_TABSTOP},
    {IDC_OPEN_DEVICE, ControlKind::Button,
     "Ger\xE4t \xF6"
     "ffnen",
     18, 90, 78, 14, kButton | WS_DISABLED},
    {IDC_QUIT, ControlKind::Button, "Beenden", 252, 90, 50, 14, kButton},
    {-1, ControlKind::GroupBox, "Ergebnis der Ger\xE4tesuche", 12, 114, 294, 204, WS_VISIBLE},
    {IDC_REPORT, ControlKind::Edit, "", 18, 126, 282, 186, kReportEdit},
    {-1, ControlKind::Picture, "", 23, 12, 267, 70, WS_VISIBLE, IDB_LOGO},
    {IDC_SEARCH_AGAIN, ControlKind::Button, "Nochmal suchen", 138, 90, 69, 14,
     kButton | WS_DISABLED},
};

constexpr DialogControl kOpenEnglish[] = {
    {-1, ControlKind::GroupBox, "Select device to open", 6, 12, 300, 174, WS_VISIBLE},
    {IDC_DEVICE_LIST, ControlKind::ListBox, "", 12, 30, 288, 150, WS_VISIBLE | WS_TABSTOP},
    {-1, ControlKind::GroupBox, "Open device ...", 6, 192, 300, 32, WS_VISIBLE},
    {IDC_OPEN_BY_NAME, ControlKind::Button, "by Name", 12, 204, 48, 14, kButton},
    {IDC_OPEN_BY_IPV4_ADDRESS, ControlKind::Button, "by IP-Address", 108, 204, 72, 14, kButton},
    {IDCANCEL, ControlKind::Button, "Cancel", 240, 204, 56, 14, kButton},
};

constexpr DialogControl kOpenGerman[] = {
    {-1, ControlKind::GroupBox,
     "Auswahl des Ger\xE4tes, das ge\xF6"
     "ffnet werden soll",
     6, 12, 300, 174, WS_VISIBLE},
    {IDC_DEVICE_LIST, ControlKind::ListBox, "", 12, 30, 288, 150, WS_VISIBLE | WS_TABSTOP},
    {-1, ControlKind::GroupBox,
     "Ger\xE4t \xF6"
     "ffnen ...",
     6, 192, 300, 32, WS_VISIBLE},
    {IDC_OPEN_BY_NAME, ControlKind::Button, "mit Name", 12, 204, 48, 14, kButton},
    {IDC_OPEN_BY_IPV4_ADDRESS, ControlKind::Button, "mit IP-Adresse", 108, 204, 72, 14, kButton},
    {IDCANCEL, ControlKind::Button, "Abbrechen", 240, 204, 56, 14, kButton},
};

constexpr DialogTemplate kMainDialogEnglish = {
    IDD_MORVALOGFINDER_DIALOG, 315, 326, WS_VISIBLE, "morva-finder", kMainEnglish};
constexpr DialogTemplate kMainDialogGerman = {
    IDD_MORVALOGFINDER_DIALOG, 315, 326, WS_VISIBLE, "morva-finder", kMainGerman};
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
