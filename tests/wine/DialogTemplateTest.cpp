// Dialogs built from the program's template data by Windows' own dialog manager, and the
// modal loop around it: what the stand-in's dialogs do, checked against Windows itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "support/ListBoxKeys.h"

namespace {

constexpr int kListId = 10;
constexpr int kEditId = 11;
constexpr int kFirstButtonId = 12;
constexpr int kDisabledButtonId = 13;

// The list is some ten lines of the dialog font high, so that a page of it is several
// lines whatever font the machine draws with.
constexpr DialogControl kControls[] = {
    {-1, WindowKind::GroupBox, "Ger\xE4te", 4, 4, 190, 130, WS_VISIBLE | BS_GROUPBOX},
    {kListId, WindowKind::ListBox, "", 10, 14, 180, 90,
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS},
    {kEditId, WindowKind::Edit, "", 10, 106, 180, 20,
     WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY},
    {kFirstButtonId, WindowKind::Button,
     "\xD6"
     "ffnen",
     10, 140, 50, 14, WS_VISIBLE | WS_TABSTOP},
    {kDisabledButtonId, WindowKind::Button, "Off", 70, 140, 50, 14,
     WS_VISIBLE | WS_TABSTOP | WS_DISABLED},
    {IDCANCEL, WindowKind::Button, "Cancel", 130, 140, 50, 14, WS_VISIBLE | WS_TABSTOP},
};
constexpr DialogTemplate kTemplate = {700,
                                      200,
                                      160,
                                      0,
                                      "Pr\xFC"
                                      "fung",
                                      kControls,
                                      WS_EX_APPWINDOW};

std::string ClassOf(HWND hWnd) {
    char szClass[32] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

std::string TextOf(HWND hWnd) {
    char szText[64] = {};
    GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

// A dialog that runs a script of posted messages once it is up, and notes what the
// application's pre-translation and its own handlers saw.
class ScriptedDialog : public CDialogEx {
public:
    ScriptedDialog() : CDialogEx(700) {}
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        for (const Step& step : m_script) {
            PostMessageA(m_hWnd, step.message, step.wParam, 0);
        }
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            m_commands.push_back(LOWORD(wParam));
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
    struct Step {
        UINT message;
        WPARAM wParam;
    };
    std::vector<Step> m_script;
    std::vector<int> m_commands;
};

class Application : public CWinApp {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_CHAR) {
            m_chars.push_back(static_cast<UINT>(pMsg->wParam));
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }
    std::vector<UINT> m_chars;
};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { platform::RegisterDialogTemplate(700, &kTemplate, &kTemplate); }
};

TEST_F(Dialogs, TheDialogManagerBuildsEveryControlFromTheTemplate) {
    CDialogEx dialog(700);
    ASSERT_TRUE(dialog.CreateIndirect(kTemplate));
    HWND hDialog = dialog.m_hWnd;
    ASSERT_NE(hDialog, nullptr);
    EXPECT_EQ(TextOf(hDialog),
              "Pr\xFC"
              "fung");
    EXPECT_NE(GetWindowLongA(hDialog, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(GetWindowLongA(hDialog, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_POPUP),
              static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_POPUP));
    EXPECT_EQ(ClassOf(GetDlgItem(hDialog, kListId)), "ListBox");
    EXPECT_EQ(ClassOf(GetDlgItem(hDialog, kEditId)), "Edit");
    EXPECT_EQ(TextOf(GetDlgItem(hDialog, kFirstButtonId)),
              "\xD6"
              "ffnen");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDialog, kDisabledButtonId)));
    // Tab order is template order; the disabled button is passed over.
    EXPECT_EQ(GetNextDlgTabItem(hDialog, GetDlgItem(hDialog, kFirstButtonId), FALSE),
              GetDlgItem(hDialog, IDCANCEL));
    // Sizes are dialog units: the dialog manager maps a control's width on its own, not
    // as the difference of two mapped edges, which can round one pixel apart.
    RECT units = {0, 0, 50, 14};
    MapDialogRect(hDialog, &units);
    RECT button{};
    GetWindowRect(GetDlgItem(hDialog, kFirstButtonId), &button);
    EXPECT_EQ(button.right - button.left, units.right);
    EXPECT_EQ(button.bottom - button.top, units.bottom);
    DestroyWindow(hDialog);
}

// Centred, a dialog taller than the screen would put its caption above it, out of reach.
TEST_F(Dialogs, ADialogLargerThanTheWorkAreaKeepsItsCaptionInIt) {
    DialogTemplate tall = kTemplate;
    tall.nId = 701;
    tall.cx = 2000;
    tall.cy = 2000;
    platform::RegisterDialogTemplate(701, &tall, &tall);
    CDialogEx dialog(701);
    ASSERT_TRUE(dialog.CreateIndirect(tall));
    RECT rect{};
    GetWindowRect(dialog.m_hWnd, &rect);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_GT(rect.bottom - rect.top, work.bottom - work.top);
    EXPECT_EQ(rect.top, work.top);
    EXPECT_EQ(rect.left, work.left);
    DestroyWindow(dialog.m_hWnd);
}

TEST_F(Dialogs, EscapeEndsTheLoopWithCancelAndTypedCharactersPassThePreTranslation) {
    Application app;
    ScriptedDialog dialog;
    dialog.m_script = {{WM_CHAR, 1}, {WM_CHAR, '+'}, {WM_KEYDOWN, VK_ESCAPE}};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(app.m_chars, (std::vector<UINT>{1, '+'}));
}

TEST_F(Dialogs, EnterNeverPressesADisabledButton) {
    ScriptedDialog dialog;
    // Enter with a disabled default button does nothing; Esc then ends the dialog.
    dialog.m_script = {
        {DM_SETDEFID, kDisabledButtonId}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_ESCAPE}};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_commands, (std::vector<int>{IDCANCEL}));
}

TEST_F(Dialogs, TheListKeepsItsSelectionAndTakesTheListBoxKeys) {
    CDialogEx dialog(700);
    ASSERT_TRUE(dialog.CreateIndirect(kTemplate));
    HWND hList = dialog.GetDlgItem(kListId);
    for (const char* pszLine : {"alpha", "bravo", "charlie", "cobalt", "delta"}) {
        SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszLine));
    }
    for (int i = 0; i < 15; ++i) {
        SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("echo"));
    }
    SendMessageA(hList, LB_SETCURSEL, 1, 0);
    SetFocus(hList);
    // A page is the whole lines the list shows; the table's Page_Up needs four of them.
    RECT client{};
    GetClientRect(hList, &client);
    const int nPage = client.bottom / static_cast<int>(SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GE(nPage, 4) << "the list shows too few lines in this font";
    auto selection = [&] { return static_cast<int>(SendMessageA(hList, LB_GETCURSEL, 0, 0)); };
    for (const test::ListBoxKey& key : test::kListBoxKeys) {
        if (key.nVirtualKey != 0) {
            SendMessageA(hList, WM_KEYDOWN, key.nVirtualKey, 0);
        } else {
            SendMessageA(hList, WM_CHAR, static_cast<unsigned char>(key.chTyped), 0);
        }
        EXPECT_EQ(selection(), key.nSelection) << key.pszName;
    }
    // A page down moves by what the list shows, less one line.
    SendMessageA(hList, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(selection(), nPage - 1);
    SendMessageA(hList, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(selection(), std::min(2 * (nPage - 1), 19));
    DestroyWindow(dialog.m_hWnd);
}

TEST_F(Dialogs, TheOwnerTakesNoInputWhileItsModalChildRuns) {
    class Owner : public ScriptedDialog {
    public:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_COMMAND && LOWORD(wParam) == kFirstButtonId) {
                class Child : public CDialogEx {
                public:
                    Child() : CDialogEx(700) {}
                    BOOL OnInitDialog() override {
                        m_hOwner = GetWindow(m_hWnd, GW_OWNER);
                        m_bOwnerEnabled = IsWindowEnabled(m_hOwner);
                        EndDialog(IDOK);
                        return TRUE;
                    }
                    HWND m_hOwner = nullptr;
                    BOOL m_bOwnerEnabled = TRUE;
                } child;
                m_nChildResult = static_cast<int>(child.DoModal());
                m_bChildSawOwner = child.m_hOwner == m_hWnd && !child.m_bOwnerEnabled;
                m_bEnabledAfter = IsWindowEnabled(m_hWnd);
            }
            return ScriptedDialog::WindowProc(message, wParam, lParam);
        }
        int m_nChildResult = 0;
        bool m_bChildSawOwner = false;
        BOOL m_bEnabledAfter = FALSE;
    } owner;
    owner.m_script = {{WM_COMMAND, kFirstButtonId}, {WM_CLOSE, 0}};
    EXPECT_EQ(owner.DoModal(), IDCANCEL);
    EXPECT_EQ(owner.m_nChildResult, IDOK);
    EXPECT_TRUE(owner.m_bChildSawOwner);
    EXPECT_TRUE(owner.m_bEnabledAfter);
}

}  // namespace
