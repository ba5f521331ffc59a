// The finder's dialogs and start-up, run through their modal loops without a screen: a
// scripted user, a scripted network, and a recording browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FinderApp.h"
#include "FinderDialog.h"
#include "OpenDeviceDialog.h"
#include "common/AppGlobals.h"
#include "platform/os/Readme.h"
#include "platform/os/ShellCalls.h"
#include "platform/ui/linux/ListBoxWindow.h"
#include "res/resource.h"
#include "support/FakeNetwork.h"
#include "support/IconEraseRecorder.h"
#include "support/ScriptedUi.h"
#include "support/TestReportWindow.h"

namespace {

using test::FakeNetwork;
using test::ScriptedUi;

// Filled by the opener functions below and emptied in SetUp, so a test sees only the URLs of its
// own run.
std::vector<std::string> g_opened;

// Returning true tells the caller that a browser was started, so the dialogs take their normal way
// out.
bool RecordUrl(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

// Steps are queued with m_ui.Then before DoModal or InitInstance is called and run one after
// another inside the modal loops. They capture locals by reference, so the dialog and all else
// they use must outlive the modal call.
class FinderDialog : public testing::Test {
protected:
    void SetUp() override {
        RegisterFinderResources();
        SetLanguage("en_US.UTF-8", "en-US");
        g_opened.clear();
        // The opener is process-wide. The earlier one is kept here and put back in TearDown, so
        // that later tests don't record into g_opened.
        m_pPreviousOpener = platform::SetUrlOpener(RecordUrl);
        g_AppGlobals.pReportWindow = nullptr;
    }
    void TearDown() override {
        platform::SetUrlOpener(m_pPreviousOpener);
        g_AppGlobals.pReportWindow = nullptr;
        // A test may have pointed this at a dialog on its own stack, which is gone by now; left
        // set, it would dangle into the next test.
        theApp.m_pMainWnd = nullptr;
        unsetenv("LANGUAGE");
    }

    // Sets the user's language in the environment and the tag that the report texts go by. Both
    // are needed when a dialog runs without InitInstance, which would otherwise load the tag from
    // the resources.
    static void SetLanguage(const char* pszLocale, const char* pszTag) {
        setenv("LANGUAGE", pszLocale, 1);
        std::snprintf(g_AppGlobals.szLanguageTag, sizeof g_AppGlobals.szLanguageTag, "%s", pszTag);
    }

    // Looks in whichever dialog is on top at the time of the call, so the same helper serves the
    // main dialog and the open-device dialog. For a control of the main dialog under an open
    // child, go through its own handle, as hMain does below.
    HWND Control(int nId) const { return GetDlgItem(m_ui.Top(), nId); }
    void Click(int nId) const { m_ui.Click(Control(nId)); }
    // The cast is unchecked: call this only while the open-device dialog is on top, as only there
    // does the id name a list box.
    std::vector<std::string> ListLines() const {
        return static_cast<const platform::ListBoxWindow*>(Control(IDC_DEVICE_LIST))->Items();
    }

    FakeNetwork m_net;
    ScriptedUi m_ui;
    platform::UrlOpener m_pPreviousOpener = nullptr;
};

// The reply for B200 is set up first but listed second, so the list doesn't keep that order. The
// list shortens "logger-a.lab.example" to "logger-a", while the URL opened by name keeps the full
// name.
TEST_F(FinderDialog, SearchStartsByItselfAndOpeningByNameEndsTheProgram) {
    m_net.Reply(100, "QAX,morva,ML-8,B200,logger-b,1.0", "10.77.1.11");
    m_net.Reply(200, "QAX,morva,ML-8,A100,logger-a.lab.example,2.1", "10.77.1.10");
    CmorvalogfinderDlg dialog;
    HWND hMain = nullptr;
    m_ui.Then([&] {
        // The open-device dialog came up by itself, over the main dialog.
        ASSERT_EQ(m_ui.ShownCount(), 2u);
        hMain = dialog.m_hWnd;
        EXPECT_EQ(ListLines(), (std::vector<std::string>{"logger-a  (10.77.1.10)  # A100",
                                                         "logger-b  (10.77.1.11)  # B200"}));
        EXPECT_EQ(SendMessageA(Control(IDC_DEVICE_LIST), LB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_OPEN_BY_NAME)));
        EXPECT_EQ(m_ui.Top()->Text(), "morva-finder version 2.0.48");
        HWND hOpenDevice = GetDlgItem(hMain, IDC_OPEN_DEVICE);
        EXPECT_TRUE(IsWindowEnabled(hOpenDevice));
        EXPECT_TRUE(hOpenDevice->IsDefaultButton());
        EXPECT_FALSE(IsWindowEnabled(hMain));  // the modal child has it
        EXPECT_EQ(GetFocus(), Control(IDC_DEVICE_LIST));
        // Centred over the main dialog, its lower edge on the main dialog's lower edge.
        RECT main{}, open{};
        GetWindowRect(hMain, &main);
        GetWindowRect(m_ui.Top(), &open);
        EXPECT_EQ(open.left, main.left + ((main.right - main.left) - (open.right - open.left)) / 2);
        EXPECT_EQ(open.bottom, main.bottom);
        // One click ends both dialogs: the child closes after the URL is opened, and the main
        // dialog's DoModal then returns IDOK.
        Click(IDC_OPEN_BY_NAME);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(g_opened, std::vector<std::string>{"http://logger-a.lab.example/"});
    // The blank line before "Open:" and the one after it come from separators; the address itself
    // is followed by a space and a single line break.
    const std::string tail = "... done.\r\n\r\nOpen: http://logger-a.lab.example/ \r\n\r\n";
    const std::string& report = dialog.m_strReport;
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
    // The wait pointer must have been shown at least once during the search, and the arrow must be
    // back at the end.
    EXPECT_GE(m_ui.m_nWaitPointers, 1);
    EXPECT_EQ(m_ui.m_pointer, platform::PointerShape::Arrow);
}

TEST_F(FinderDialog, CancelReturnsUnchangedAndEnterOpensAsADoubleClick) {
    m_net.Reply(100, "QAX,morva,ML-8", "10.77.1.10");  // no host field
    CmorvalogfinderDlg dialog;
    std::string reportBefore;
    m_ui.Then([&] {
        EXPECT_EQ(ListLines(), std::vector<std::string>{"  (10.77.1.10)"});
        EXPECT_FALSE(IsWindowEnabled(Control(IDC_OPEN_BY_NAME)));
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_OPEN_BY_IPV4_ADDRESS)));
        reportBefore = dialog.m_strReport;
        Click(IDCANCEL);
    });
    m_ui.Then([&] {
        ASSERT_EQ(m_ui.Top(), dialog.m_hWnd);
        EXPECT_EQ(dialog.m_strReport, reportBefore);
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_OPEN_DEVICE)));
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_SEARCH_AGAIN)));
        EXPECT_FALSE(IsWindowVisible(Control(IDC_SEARCH)));
        Click(IDC_OPEN_DEVICE);  // opens it again
    });
    m_ui.Then([&] {
        ASSERT_EQ(m_ui.ShownCount(), 2u);
        // The button is disabled for this entry; its handler, run all the same, finds no
        // name and does nothing.
        PostMessageA(m_ui.Top(), WM_COMMAND, IDC_OPEN_BY_NAME, 0);
    });
    m_ui.Then([&] {
        EXPECT_EQ(m_ui.ShownCount(), 2u);
        // With no line chosen, Enter does nothing.
        SendMessageA(Control(IDC_DEVICE_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        m_ui.PressEnter();
    });
    m_ui.Then([&] {
        EXPECT_EQ(m_ui.ShownCount(), 2u);
        EXPECT_TRUE(g_opened.empty());
        SendMessageA(Control(IDC_DEVICE_LIST), LB_SETCURSEL, 0, 0);
        m_ui.PressEnter();
    });
    // With a line chosen, Enter opens it by its address, as a double-click does, and ends
    // the program.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(g_opened, std::vector<std::string>{"http://10.77.1.10/"});
    EXPECT_EQ(dialog.m_strReport, reportBefore + "\r\nOpen: http://10.77.1.10/ \r\n\r\n");
}

// Notes the URL before failing, so a test can check that the right address was tried.
bool NoBrowser(const std::string& url) {
    g_opened.push_back(url);
    return false;
}

// With the opener returning false the open-device dialog still closes, but the main dialog stays.
// The address is then in the report twice, in the "Open:" line and in the error, where the user
// can copy it.
TEST_F(FinderDialog, AFailedOpenKeepsTheAddressInTheReportAndTheProgramOpen) {
    platform::SetUrlOpener(NoBrowser);
    m_net.Reply(100, "QAX,morva,ML-8,A1,h", "10.77.1.10");
    CmorvalogfinderDlg dialog;
    m_ui.Then([&] { Click(IDC_OPEN_BY_IPV4_ADDRESS); });
    m_ui.Then([&] {
        EXPECT_EQ(m_ui.ShownCount(), 1u);  // back in the main dialog
        const std::string tail =
            "Open: http://10.77.1.10/ \r\n\r\n"
            "ERROR: No web browser could be started for http://10.77.1.10/\r\n\r\n";
        const std::string& report = dialog.m_strReport;
        // The min keeps the start from going below zero: a report shorter than the tail is
        // compared whole and shows up as a plain mismatch.
        EXPECT_EQ(report.substr(report.size() - std::min(report.size(), tail.size())), tail);
        // WriteReport counts the text as an error by its class. The separators it adds around the
        // text are plain writes and don't count, so one failure gives exactly 1.
        EXPECT_EQ(dialog.m_nErrors, 1);
        Click(IDC_QUIT);
    });
    // Leaving by Quit returns IDCANCEL, where a successful open returns IDOK.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_opened, std::vector<std::string>{"http://10.77.1.10/"});
}

// No reply is set up, so the search ends with an empty table: the open-device dialog does not come
// up by itself, and the focus goes to Quit.
TEST_F(FinderDialog, NoDeviceLeavesOpenDeviceDisabledAndQuitEnds) {
    CmorvalogfinderDlg dialog;
    m_ui.Then([&] {
        EXPECT_EQ(m_ui.ShownCount(), 1u);
        EXPECT_FALSE(IsWindowEnabled(Control(IDC_OPEN_DEVICE)));
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_SEARCH_AGAIN)));
        EXPECT_EQ(GetFocus(), Control(IDC_QUIT));
        const std::string& report = dialog.m_strReport;
        // The English opening that ResetReport writes; a German report begins "Dies ist " instead.
        EXPECT_EQ(report.substr(0, 8), "This is ");
        EXPECT_NE(report.find("... done.\r\n"), std::string::npos);
        Click(IDC_QUIT);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// When nobody answered, the window says why it may be, as morva-find does on standard
// error: plain lines, not warnings, and none after a search that failed.
TEST_F(FinderDialog, NoDeviceEndsTheReportWithWhatWasAskedAndTheLikelyCauses) {
    const struct {
        const char* pszCase;
        const char* pszLocale;
        const char* pszTag;
        const char* pszTarget;  // null: the plain search
        int nSocketError;
        const char* pszEnd;  // the report after "... done.", or after the error
    } cases[] = {
        {"broadcast", "en_US.UTF-8", "en-US", nullptr, 0,
         // Broken where the report's width ends, continuations indented.
         "\r\nNo device answered. Asked: 1 interface, 2 broadcast addresses.\r\n"
         "- A device on another network hears no broadcast: start the finder\r\n"
         "    with --target and its address or network, for example from a\r\n"
         "    shortcut or the desktop entry.\r\n"
         "- A firewall on this computer may drop UDP from port 9959: let it\r\n"
         "    in.\r\n"
         "- The request may leave by the wrong adapter (several networks, a\r\n"
         "    VPN): start the finder with --interface.\r\n"
         "See \"When nothing is found\" in the README"},
        {"German", "de_DE.UTF-8", "de-DE", nullptr, 0,
         "\r\nKein Ger\xE4t hat geantwortet. Gefragt: 1 Schnittstelle, 2\r\n"
         "    Broadcast-Adressen.\r\n"
         "- Ein Ger\xE4t in einem anderen Netz h\xF6rt keinen Broadcast: starten\r\n"
         "    Sie den Finder mit --target und seiner Adresse oder seinem\r\n"
         "    Netz, zum Beispiel \xFC"
         "ber eine Verkn\xFCpfung oder den\r\n"
         "    Desktop-Eintrag.\r\n"
         "- Eine Firewall auf diesem Computer verwirft vielleicht UDP von\r\n"
         "    Port 9959: lassen Sie es herein.\r\n"
         "- Die Anfrage geht vielleicht \xFC"
         "ber den falschen Adapter hinaus\r\n"
         "    (mehrere Netze, ein VPN): starten Sie den Finder mit\r\n"
         "    --interface.\r\n"
         "Siehe \"When nothing is found\" im README"},
        {"target", "en_US.UTF-8", "en-US", "10.77.9.11", 0,
         "\r\nNo device answered. Asked: 1 target address.\r\n"},
        {"failed", "en_US.UTF-8", "en-US", nullptr, ws::WSAEMFILE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SetLanguage(c.pszLocale, c.pszTag);
        FakeNetwork net;
        net.m_nSocketError = c.nSocketError;
        SearchOptions options;
        std::string reason;
        if (c.pszTarget != nullptr) {
            ASSERT_TRUE(options.targets.Add(c.pszTarget, reason)) << reason;
        }
        CmorvalogfinderDlg dialog;
        dialog.m_pSearchOptions = &options;
        m_ui.Then([&] {
            const std::string& report = dialog.m_strReport;
            const size_t nDone = report.find(c.nSocketError == 0 ? "... " : "line ");
            ASSERT_NE(nDone, std::string::npos) << report;
            const std::string end = report.substr(report.find("\r\n", nDone) + 2);
            const std::string expected = c.pszEnd;
            EXPECT_EQ(end.substr(0, expected.size()), expected);
            if (c.pszTarget == nullptr && c.nSocketError == 0) {
                // The README this build has, wherever it is: the line ends with its path,
                // however the report's width breaks it.
                std::string rest;
                for (size_t i = expected.size(); i < end.size(); ++i) {
                    const bool bBreak = end.compare(i, 6, "\r\n    ") == 0;
                    rest += bBreak ? ' ' : end[i];
                    i += bBreak ? 5 : 0;
                }
                std::string readme = " (";
                readme += platform::ReadmePlace(std::string(c.pszTag) == "de-DE");
                readme += ").\r\n";
                EXPECT_EQ(rest, readme);
            } else if (c.pszTarget == nullptr) {
                EXPECT_EQ(end, expected);
            }
            EXPECT_EQ(dialog.m_nWarnings, 0) << report;
            Click(IDC_QUIT);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

// The same WM_PAINT is sent twice: at normal size it must leave the icon alone, and minimised it
// must erase the background once and draw the icon once.
TEST_F(FinderDialog, MinimisedItPaintsItsIconInTheMiddleAndIsDraggedByIt) {
    test::IconEraseRecorder dialog;
    ASSERT_NE(dialog.m_hIcon, nullptr);
    m_ui.Then([&] {
        HWND hMain = dialog.m_hWnd;
        // An odd width and height: the half is taken after adding one.
        MoveWindow(hMain, 10, 20, 101, 61, FALSE);
        SendMessageA(hMain, WM_PAINT, 0, 0);
        EXPECT_TRUE(dialog.m_iconErases.empty());
        EXPECT_TRUE(hMain->PaintedIcons().empty());

        ShowWindow(hMain, SW_MINIMIZE);
        SendMessageA(hMain, WM_PAINT, 0, 0);
        ASSERT_EQ(dialog.m_iconErases.size(), 1u);
        EXPECT_NE(dialog.m_iconErases[0], 0u);
        ASSERT_EQ(hMain->PaintedIcons().size(), 1u);
        // The icon is 32 wide and high: (101 - 32 + 1) / 2 is 35 and (61 - 32 + 1) / 2 is 15.
        // Without the added one, integer division would give 34 and 14.
        EXPECT_EQ(hMain->PaintedIcons()[0].x, (101 - 32 + 1) / 2);
        EXPECT_EQ(hMain->PaintedIcons()[0].y, (61 - 32 + 1) / 2);
        EXPECT_EQ(hMain->PaintedIcons()[0].hIcon, dialog.m_hIcon);
        EXPECT_EQ(SendMessageA(hMain, WM_QUERYDRAGICON, 0, 0),
                  reinterpret_cast<LRESULT>(dialog.m_hIcon));

        ShowWindow(hMain, SW_RESTORE);
        EXPECT_FALSE(IsIconic(hMain));
        Click(IDC_QUIT);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The one reply is used up by the first search, so the second finds nothing. Its result must
// replace the first one in the table, the buttons and the report.
TEST_F(FinderDialog, SearchAgainWithTheDevicesGoneDisablesOpenDevice) {
    m_net.Reply(100, "QAX,morva,ML-8,A1,h", "10.77.1.10");
    CmorvalogfinderDlg dialog;
    m_ui.Then([&] { Click(IDCANCEL); });  // the open-device dialog
    m_ui.Then([&] { Click(IDC_SEARCH_AGAIN); });
    m_ui.Then([&] {
        EXPECT_EQ(m_ui.ShownCount(), 1u);
        EXPECT_FALSE(IsWindowEnabled(Control(IDC_OPEN_DEVICE)));
        // A new search starts with a cleared report, so the device found before must not be
        // mentioned any more.
        EXPECT_EQ(dialog.m_strReport.find("Found"), std::string::npos);
        PostMessageA(m_ui.Top(), WM_CLOSE, 0, 0);  // the close box
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Serial number "a7" and shortened host name "A7" are equal apart from case, so the list line has
// no "# a7".
TEST_F(FinderDialog, GermanDialogOpensByDoubleClickAndReportsInGerman) {
    SetLanguage("de_DE.UTF-8", "de-DE");
    m_net.Reply(100, "QAX,morva,ML-8,a7,A7.lab,1", "10.77.1.10");
    CmorvalogfinderDlg dialog;
    m_ui.Then([&] {
        EXPECT_EQ(Control(IDC_OPEN_BY_NAME)->Text(), "mit Name");
        EXPECT_EQ(ListLines(), std::vector<std::string>{"A7  (10.77.1.10)"});
        // A typed "+" in this dialog reaches the report in the main dialog.
        theApp.m_pMainWnd = &dialog;
        // Leaves a line without a break on purpose. The "+" then makes WriteSeparator add two line
        // breaks, one to end the line and one for the empty line, which gives the nine characters
        // compared in the next step.
        dialog.WriteReport("offen");
        PostMessageA(Control(IDC_DEVICE_LIST), WM_CHAR, '+', 0);
    });
    m_ui.Then([&] {
        const std::string& report = dialog.m_strReport;
        EXPECT_EQ(report.substr(report.size() - 9), "offen\r\n\r\n");
        // Built as a list box notifies its dialog: the control's id in the low word, the
        // notification code in the high word.
        PostMessageA(m_ui.Top(), WM_COMMAND, MAKEWPARAM(IDC_DEVICE_LIST, LBN_DBLCLK), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The device has both a host name and an IPv4 address; a double-click takes the address.
    EXPECT_EQ(g_opened, std::vector<std::string>{"http://10.77.1.10/"});
    // The literal is split after \xD6 because a hex escape takes in every hex digit that follows,
    // and the "ff" of the word would become part of it.
    EXPECT_NE(dialog.m_strReport.find("offen\r\n\r\n\xD6"
                                      "ffne: http://10.77.1.10/ \r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(dialog.m_strReport.substr(0, 9), "Dies ist ");
}

// The cleanup count follows the Winsock rule that WSACleanup pairs with a successful WSAStartup:
// none when start-up itself failed, one when it succeeded but granted the wrong version.
TEST_F(FinderDialog, StartUpFailuresWriteOneLineAndShowNoWindow) {
    const struct {
        int nStartupResult;
        WORD wVersion;
        const char* pszLine;
        int nCleanups;
    } cases[] = {
        {10091, 0x0202, "Error: WSAStartup() failed.\n", 0},
        {0, 0x0101, "Error: WSAStartup() returned wrong version.\n", 1},
    };
    for (const auto& c : cases) {
        FakeNetwork net;
        net.m_nStartupResult = c.nStartupResult;
        net.m_wGrantedVersion = c.wVersion;
        testing::internal::CaptureStderr();
        // theApp is global and keeps its exit code between rows; cleared here, the 2 checked below
        // must come from this row.
        theApp.m_nExitCode = 0;
        // False alone doesn't mean failure, as InitInstance returns it after a normal run too. The
        // exit code and the line on standard error make the difference.
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.pszLine);
        EXPECT_EQ(theApp.m_nExitCode, 2);
        EXPECT_EQ(net.m_nCleanups, c.nCleanups);
        EXPECT_EQ(m_ui.ShownCount(), 0u);
    }
}

// Runs the real start-up with no device answering, so the main dialog is the only window. A single
// Escape closes it and lets InitInstance return.
TEST_F(FinderDialog, StartUpRunsTheDialogAndStopsSocketsAfterIt) {
    const struct {
        const char* pszLanguage;
        const char* pszTag;
        const char* pszQuit;
    } cases[] = {{"en_US.UTF-8", "en-US", "Quit"}, {"de_DE.UTF-8", "de-DE", "Beenden"}};
    for (const auto& c : cases) {
        // The tag comes from string 131 of the resources in the user's language.
        SetLanguage(c.pszLanguage, "xx-XX");
        // Both rows share the fixture's network, so the count starts again for each.
        m_net.m_nCleanups = 0;
        m_ui.Then([&] {
            EXPECT_STREQ(g_AppGlobals.szLanguageTag, c.pszTag);
            EXPECT_EQ(Control(IDC_QUIT)->Text(), c.pszQuit);
            ASSERT_NE(theApp.m_pMainWnd, nullptr);
            // The report control tells its dialog when a thumb drag ends.
            const auto* pDialog = static_cast<CmorvalogfinderDlg*>(theApp.m_pMainWnd);
            EXPECT_EQ(pDialog->m_pReportEdit->m_nNotifyID, 1003u);
            EXPECT_EQ(pDialog->m_pReportEdit->m_nNotifyCode, 8u);
            // The window in the dialog must be attached to the very object that m_pReportEdit
            // points to, because FlushReport asks that object whether a thumb drag is going on.
            EXPECT_EQ(pDialog->GetDlgItem(IDC_REPORT)->Attached(), pDialog->m_pReportEdit);
            m_ui.PressEscape();
        });
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(m_net.m_nCleanups, 1);
        // The dialog is over when InitInstance returns, so the application must not keep a pointer
        // to it.
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    }
}

// Goes from the named device to the nameless one and back, so the name button must be both
// disabled and enabled again.
TEST_F(FinderDialog, AnotherLineSetsTheButtonsForItsDevice) {
    m_net.Reply(100, "QAX,morva,ML-8,A1,logger", "10.77.1.10");
    m_net.Reply(200, "QAX,morva,ML-8,B2", "10.77.1.11");  // no host field
    CmorvalogfinderDlg dialog;
    // The notification is posted, not sent: it is handled after the current step ends, so the
    // buttons are checked in the following step.
    const auto select = [&](int nLine) {
        // As the user's click does it: the list notes the line and says so.
        static_cast<platform::ListBoxWindow*>(Control(IDC_DEVICE_LIST))->NoteSelection(nLine);
        PostMessageA(m_ui.Top(), WM_COMMAND, MAKEWPARAM(IDC_DEVICE_LIST, LBN_SELCHANGE), 0);
    };
    m_ui.Then([&] {
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_OPEN_BY_NAME)));
        select(1);
    });
    m_ui.Then([&] {
        EXPECT_FALSE(IsWindowEnabled(Control(IDC_OPEN_BY_NAME)));
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_OPEN_BY_IPV4_ADDRESS)));
        select(0);
    });
    m_ui.Then([&] {
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_OPEN_BY_NAME)));
        m_ui.PressEscape();
    });
    // The Escape before this one closed the open-device dialog; this one closes the main dialog.
    m_ui.Then([&] { m_ui.PressEscape(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// No user step is queued, so DoModal has to return by itself. The report window has no control,
// which keeps its text in memory, where any write by the dialog would show.
TEST_F(FinderDialog, AnEmptyTableEndsTheOpenDeviceDialogAtOnceWritingNothing) {
    test::TestReportWindow report(test::Control::Absent);
    report.WriteReport("before\r\n");
    const std::string before = report.m_strReport;
    // The table is global and may still hold devices from an earlier test's search, so it is
    // emptied explicitly.
    theDeviceInfo.m_nDevices = 0;
    COpenDeviceDialog open;
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(m_ui.ShownCount(), 0u);  // never shown
    EXPECT_EQ(report.m_strReport, before);
}

}  // namespace
