// Dialog templates 102 (the main finder dialog) and 129 (the open-device dialog), in
// German and English: one table per dialog, with a text for each language, so that the
// two languages cannot drift apart in layout. Positions and sizes are dialog units;
// texts are Windows-1252.
#include <array>
#include <span>

#include "platform/ui/Dialog.h"
#include "platform/ui/WinMessages.h"
#include "resource.h"

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
// With ES_AUTOHSCROLL a multiline edit does not wrap by itself, so lines break where the report's
// text breaks them, at the wrap column that the main dialog sets. Read-only text keeps its tab
// stop so that the keyboard can reach it for scrolling and copying.
constexpr DWORD kReportEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
constexpr DWORD kLogo = WS_VISIBLE | SS_BITMAP | SS_REALSIZEIMAGE;
// LBS_NOTIFY is what sends the selection and double-click notifications that the open-device
// dialog handles. LBS_SORT must stay out: that dialog uses the selected line's index as the index
// into the device table, and sorting would open the wrong device.
constexpr DWORD kDeviceList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                              LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL;
constexpr DWORD kMainDialog = WS_VISIBLE | WS_MINIMIZEBOX;

// A control in both languages: one layout, a text for each.
struct BilingualControl {
    // -1 for controls that the code does not look up, such as group boxes and the logo.
    int nId;
    WindowKind kind;
    const char* pszEnglish;
    const char* pszGerman;
    short x, y, cx, cy;
    DWORD dwStyle;
    // Set for a picture; other rows leave it out and get 0.
    UINT nImageId = 0;
};

// The controls of a dialog in one language, in the same order.
template <size_t N>
constexpr std::array<DialogControl, N> InLanguage(const BilingualControl (&controls)[N],
                                                  bool bGerman) {
    std::array<DialogControl, N> result{};
    for (size_t i = 0; i < N; ++i) {
        const BilingualControl& c = controls[i];
        const char* pszText = bGerman ? c.pszGerman : c.pszEnglish;
        // The values go in by position, so their order must follow the members of DialogControl.
        result[i] = {c.nId, c.kind, pszText, c.x, c.y, c.cx, c.cy, c.dwStyle, c.nImageId};
    }
    return result;
}

// The Search button has no WS_VISIBLE: it stays hidden under Search again, and its ID serves as
// the command that starts a search. Open Device and Search again start disabled until OnSearch
// enables them. The report leaves 6 units to its group box on each side: 18 - 12 on the left, 306
// - 300 on the right.
constexpr BilingualControl kMainControls[] = {
    {IDC_SEARCH, WindowKind::Button, "Search", "Suchen", 144, 90, 50, 14, WS_TABSTOP},
    {IDC_OPEN_DEVICE, WindowKind::Button, "Open Device",
     "Ger\xE4t \xF6"
     "ffnen",
     18, 90, 78, 14, kButton | WS_DISABLED},
    {IDC_QUIT, WindowKind::Button, "Quit", "Beenden", 252, 90, 50, 14, kButton},
    {-1, WindowKind::GroupBox, "Device Search Results", "Ergebnis der Ger\xE4tesuche", 12, 114, 294,
     204, kGroupBox},
    {IDC_REPORT, WindowKind::Edit, "", "", 18, 126, 282, 186, kReportEdit},
    {-1, WindowKind::Picture, "", "", 23, 12, 267, 70, kLogo, IDB_LOGO},
    {IDC_SEARCH_AGAIN, WindowKind::Button, "Search again", "Nochmal suchen", 138, 90, 69, 14,
     kButton | WS_DISABLED},
};

// The order of the rows is also the tab order, so the list comes first. Cancel needs no entry in
// the message map, since a dialog ends by itself on IDCANCEL.
constexpr BilingualControl kOpenControls[] = {
    {-1, WindowKind::GroupBox, "Select device to open",
     "Auswahl des Ger\xE4tes, das ge\xF6"
     "ffnet werden soll",
     6, 12, 300, 174, kGroupBox},
    {IDC_DEVICE_LIST, WindowKind::ListBox, "", "", 12, 30, 288, 150, kDeviceList},
    {-1, WindowKind::GroupBox, "Open device ...",
     "Ger\xE4t \xF6"
     "ffnen ...",
     6, 192, 300, 32, kGroupBox},
    {IDC_OPEN_BY_NAME, WindowKind::Button, "by Name", "mit Name", 12, 204, 48, 14, kButton},
    {IDC_OPEN_BY_IPV4_ADDRESS, WindowKind::Button, "by IP-Address", "mit IP-Adresse", 108, 204, 72,
     14, kButton},
    {IDCANCEL, WindowKind::Button, "Cancel", "Abbrechen", 240, 204, 56, 14, kButton},
};

// Named constants at namespace scope, not temporaries: the templates below refer to these arrays
// through spans and do not copy the controls.
constexpr auto kMainEnglish = InLanguage(kMainControls, false);
constexpr auto kMainGerman = InLanguage(kMainControls, true);
constexpr auto kOpenEnglish = InLanguage(kOpenControls, false);
constexpr auto kOpenGerman = InLanguage(kOpenControls, true);

// The span takes the array's length out of the type, so a table may gain a row without a change
// here.
constexpr DialogTemplate MainDialog(std::span<const DialogControl> controls) {
    return {IDD_MORVALOGFINDER_DIALOG,
            315,
            326,
            kMainDialog,
            "morva-finder",
            controls,
            WS_EX_APPWINDOW};
}

// As wide as the main dialog and 96 units less high (326 - 230), so that, set on its lower edge,
// it leaves the upper part in view.
constexpr DialogTemplate OpenDialog(std::span<const DialogControl> controls) {
    return {IDD_OPEN_DEVICE, 315, 230, 0, "morva-finder", controls};
}

constexpr DialogTemplate kMainDialogEnglish = MainDialog(kMainEnglish);
constexpr DialogTemplate kMainDialogGerman = MainDialog(kMainGerman);
constexpr DialogTemplate kOpenDialogEnglish = OpenDialog(kOpenEnglish);
constexpr DialogTemplate kOpenDialogGerman = OpenDialog(kOpenGerman);

}  // namespace

// German goes first in both calls. The two pointers have the same type, so the compiler would not
// notice a swap. The templates are static and stay valid for the whole run.
void RegisterFinderDialogTemplates() {
    platform::RegisterDialogTemplate(IDD_MORVALOGFINDER_DIALOG, &kMainDialogGerman,
                                     &kMainDialogEnglish);
    platform::RegisterDialogTemplate(IDD_OPEN_DEVICE, &kOpenDialogGerman, &kOpenDialogEnglish);
}
