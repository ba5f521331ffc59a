// Dialogs of the toolkit on a real FLTK display: what the user meets before any program
// code runs (the first paint, input to a disabled dialog, Enter, the list box's keys and
// clicks, the window's place after a move).
#include <gtest/gtest.h>

#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UserInterface.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/linux/ListBoxWindow.h"
#include "platform/ui/linux/UiBackend.h"
#include "platform/ui/linux/fltk/FltkBackend.h"
#include "support/ListBoxKeys.h"

namespace {

using test::PumpUntil;
using test::XDoTool;

// The same number names a control three ways here: in the template, in GetDlgItem, and in the low
// word of the WM_COMMAND that a button posts.
constexpr int kListId = 10;
constexpr int kFirstButtonId = 11;
constexpr int kSecondButtonId = 12;

// Places and sizes are in dialog units, not pixels: at 96 dpi a unit is 1.5 x 1.625 pixels, so the
// list is 270 pixels wide and about 97 high. Several tests rely on this layout, such as the free
// corner at the bottom right.
constexpr DialogControl kControls[] = {
    {kListId, WindowKind::ListBox, "", 10, 10, 180, 60, WS_VISIBLE | WS_TABSTOP},
    {kFirstButtonId, WindowKind::Button, "First", 10, 80, 50, 14, WS_VISIBLE | WS_TABSTOP},
    {kSecondButtonId, WindowKind::Button, "Second", 70, 80, 50, 14, WS_VISIBLE | WS_TABSTOP},
};
constexpr DialogTemplate kTemplate = {300, 200, 100, 0, "dialog under test", kControls};

Fl_Widget* Widget(HWND hWnd) {
    return static_cast<Fl_Widget*>(platform::FltkWidgetOf(hWnd));
}

// In decimal, as xdotool takes it after --window. The window must be shown first, since FLTK gives
// it an X id only then.
std::string XId(const Fl_Window* pWindow) {
    return std::to_string(fl_xid(pWindow));
}

// A dialog on screen, not modal: the test takes the messages that input posts.
class DialogUi : public testing::Test {
protected:
    // The list is filled before the window is shown. A failed wait ends the test here without
    // running its body, but TearDown still destroys the dialog.
    void SetUp() override {
        m_dialog.CreateIndirect(kTemplate);
        m_hList = m_dialog.GetDlgItem(kListId);
        for (const char* pszLine : {"alpha", "bravo", "charlie", "cobalt", "delta"}) {
            SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszLine));
        }
        platform::CurrentUiBackend()->ShowView(m_dialog.m_hWnd);
        m_pWindow = Widget(m_dialog.m_hWnd)->as_window();
        ASSERT_TRUE(PumpUntil([&] { return m_pWindow->shown() && m_pWindow->visible(); }));
        // Drops what creating and showing the dialog posted, so that a test sees only the messages
        // of its own input.
        TakeMessages();
    }
    void TearDown() override { DestroyWindow(m_dialog.m_hWnd); }

    // The messages that the input so far has made.
    std::vector<MSG> TakeMessages() {
        test::Settle();
        std::vector<MSG> messages;
        MSG msg;
        // The messages are taken off the queue but not dispatched, so a command never reaches the
        // dialog and a key such as Escape cannot close it in the middle of a test.
        while (platform::TakeMessage(msg)) {
            messages.push_back(msg);
        }
        return messages;
    }

    // The control ids of the commands, in the order they were posted. The call empties the queue:
    // other messages are lost, and a second call gives only what came since.
    std::vector<int> CommandsTaken() {
        std::vector<int> ids;
        for (const MSG& msg : TakeMessages()) {
            if (msg.message == WM_COMMAND) {
                ids.push_back(LOWORD(msg.wParam));
            }
        }
        return ids;
    }

    // FLTK counts a widget's place from its window's corner, as xdotool does with --window, so no
    // screen position is needed. The result tells whether xdotool ran well, not whether the
    // control reacted.
    bool Click(HWND hControl) {
        const Fl_Widget* pWidget = Widget(hControl);
        return XDoTool("mousemove --window " + XId(m_pWindow) + " " +
                       std::to_string(pWidget->x() + pWidget->w() / 2) + " " +
                       std::to_string(pWidget->y() + pWidget->h() / 2) + " click 1");
    }

    bool Key(const std::string& key) {
        return XDoTool("key --window " + XId(m_pWindow) + " " + key);
    }

    // Counts from 0, as list box messages do, while Fl_Hold_Browser::value() counts from 1:
    // "bravo" is 1 here and 2 there.
    int Selection() const { return static_cast<platform::ListBoxWindow*>(m_hList)->Selection(); }

    CDialogEx m_dialog{300};
    HWND m_hList = nullptr;
    Fl_Window* m_pWindow = nullptr;
};

TEST_F(DialogUi, ADisabledDialogTakesNoInput) {
    HWND hButton = m_dialog.GetDlgItem(kFirstButtonId);
    EnableWindow(m_dialog.m_hWnd, FALSE);
    ASSERT_TRUE(Click(hButton));
    ASSERT_TRUE(Key("Escape"));
    EXPECT_EQ(CommandsTaken(), std::vector<int>{});

    // The same click must work now, which shows that the empty result above was not a missed
    // button. Exactly one command also means that the refused input was not kept for later.
    EnableWindow(m_dialog.m_hWnd, TRUE);
    ASSERT_TRUE(Click(hButton));
    EXPECT_EQ(CommandsTaken(), std::vector<int>{kFirstButtonId});
}

TEST_F(DialogUi, EnterNeverPressesADisabledButton) {
    HWND hSecond = m_dialog.GetDlgItem(kSecondButtonId);
    // Makes the second button the default one. The focus then goes to the list, so that Enter has
    // to find the default button instead of pressing a focused one.
    SendMessageA(m_dialog.m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hSecond), TRUE);
    SetFocus(m_hList);
    EnableWindow(hSecond, FALSE);
    ASSERT_TRUE(Key("Return"));
    EXPECT_EQ(CommandsTaken(), std::vector<int>{});

    EnableWindow(hSecond, TRUE);
    ASSERT_TRUE(Key("Return"));
    // The button has stayed the default through being disabled and enabled again.
    EXPECT_EQ(CommandsTaken(), std::vector<int>{kSecondButtonId});
}

TEST_F(DialogUi, TheListKeepsItsSelectionAndTakesTheListBoxKeys) {
    SendMessageA(m_hList, LB_SETCURSEL, 1, 0);
    SetFocus(m_hList);
    // A click below the last line selects nothing new and keeps the line shown.
    const auto* pList = static_cast<const Fl_Hold_Browser*>(Widget(m_hList));
    ASSERT_TRUE(XDoTool("mousemove --window " + XId(m_pWindow) + " " +
                        std::to_string(pList->x() + 20) + " " +
                        std::to_string(pList->y() + pList->h() - 4) + " click 1"));
    TakeMessages();
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(pList->value(), 2);

    // More lines than the list shows, so that a page is less than the whole list.
    for (int i = 0; i < 15; ++i) {
        SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("echo"));
    }
    // The keys build on each other: each expected selection starts from where the key before left
    // it, so the order of the table matters.
    for (const test::ListBoxKey& key : test::kListBoxKeys) {
        ASSERT_TRUE(Key(key.pszName));
        TakeMessages();
        EXPECT_EQ(Selection(), key.nSelection) << key.pszName;
        EXPECT_EQ(pList->value(), key.nSelection + 1) << key.pszName;
    }
    // A page down moves by what the list shows, less one line, and shows the new line.
    ASSERT_TRUE(Key("Page_Down"));
    TakeMessages();
    EXPECT_GT(Selection(), 1);
    // The list now has 5 + 15 = 20 lines, so 19 is the last index; a single page must stop short
    // of it.
    EXPECT_LT(Selection(), 19);
    EXPECT_TRUE(pList->displayed(pList->value()));
    const int nFirstPage = Selection();
    ASSERT_TRUE(Key("Page_Down"));
    TakeMessages();
    EXPECT_GT(Selection(), nFirstPage);
    EXPECT_TRUE(pList->displayed(pList->value()));
    EXPECT_FALSE(pList->displayed(1));
}

// As Windows shows a list box's bar: with LBS_DISABLENOSCROLL it stays when the lines fit,
// disabled; without it, only when they do not fit.
TEST(ListBoxScrollBar, StaysDisabledWithLbsDisableNoScrollElseShowsOnlyWhenNeeded) {
    static constexpr DialogControl kLists[] = {
        {1, WindowKind::ListBox, "", 10, 10, 100, 60,
         WS_VISIBLE | WS_VSCROLL | LBS_DISABLENOSCROLL},
        {2, WindowKind::ListBox, "", 120, 10, 100, 60, WS_VISIBLE | WS_VSCROLL},
    };
    static constexpr DialogTemplate kListsTemplate = {300, 240, 90, 0, "lists under test", kLists};
    CDialogEx dialog{300};
    dialog.CreateIndirect(kListsTemplate);
    const HWND hStays = dialog.GetDlgItem(1);
    const HWND hShown = dialog.GetDlgItem(2);
    // Both lists get the same lines, so only LBS_DISABLENOSCROLL can make their bars differ.
    const auto AddLines = [&](int nLines) {
        for (int i = 0; i < nLines; ++i) {
            for (const HWND hList : {hStays, hShown}) {
                SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
            }
        }
    };
    const auto Bar = [](HWND hList) -> const Fl_Scrollbar& {
        return static_cast<const Fl_Hold_Browser*>(Widget(hList))->scrollbar;
    };
    AddLines(3);
    platform::CurrentUiBackend()->ShowView(dialog.m_hWnd);
    Fl_Window* pWindow = Widget(dialog.m_hWnd)->as_window();
    ASSERT_TRUE(PumpUntil([&] { return pWindow->shown() && pWindow->visible(); }));
    test::Settle();
    EXPECT_TRUE(Bar(hStays).visible());
    EXPECT_FALSE(Bar(hStays).active());
    EXPECT_FALSE(Bar(hShown).visible());

    // Now 23 lines, more than the list's height can show.
    AddLines(20);
    test::Settle();
    EXPECT_TRUE(Bar(hStays).visible());
    EXPECT_TRUE(Bar(hStays).active());
    EXPECT_TRUE(Bar(hShown).visible());
    DestroyWindow(dialog.m_hWnd);
}

// Centred, a dialog taller than the screen would put its caption above it, out of reach.
TEST(DialogPlace, ADialogLargerThanTheWorkAreaKeepsItsTopLeftCornerInIt) {
    DialogTemplate tall = kTemplate;
    tall.nId = 301;
    // About 3000 x 3250 pixels at 96 dpi.
    tall.cx = 2000;
    tall.cy = 2000;
    platform::RegisterDialogTemplate(301, &tall, &tall);
    CDialogEx dialog(301);
    ASSERT_TRUE(dialog.CreateIndirect(tall));
    RECT rect{};
    GetWindowRect(dialog.m_hWnd, &rect);
    int nX = 0, nY = 0, nW = 0, nH = 0;
    Fl::screen_work_area(nX, nY, nW, nH);
    // On a screen tall enough for the dialog the checks below would show nothing, so the test
    // stops here.
    ASSERT_GT(rect.bottom - rect.top, nH);
    // Compared with the work area's origin, not with 0, because a panel may take the screen's top
    // or left edge.
    EXPECT_EQ(rect.top, nY);
    EXPECT_EQ(rect.left, nX);
    DestroyWindow(dialog.m_hWnd);
}

TEST_F(DialogUi, TheWindowRectangleFollowsAMove) {
    ASSERT_TRUE(XDoTool("windowmove " + XId(m_pWindow) + " 130 140"));
    RECT rect{};
    // The move comes back as an X event, so the rectangle is polled while events are pumped; rect
    // keeps the last one read.
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(m_dialog.m_hWnd, &rect);
        return rect.left == 130 && rect.top == 140;
    }));
    EXPECT_EQ(rect.right - rect.left, m_pWindow->w());
}

// A dialog whose first posted command looks at the screen, as the finder's first search
// would hold the thread right then.
class FirstCommandLooks : public CDialogEx {
public:
    FirstCommandLooks() : CDialogEx(300) {}
    BOOL OnInitDialog() override {
        // Posted before the dialog is on screen, so the command is already waiting when the modal
        // loop starts.
        PostMessageA(m_hWnd, WM_COMMAND, 42, 0);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && wParam == 42) {
            // Straight from the X server: what the screen shows now, not what FLTK holds.
            const Fl_Window* pWindow = Widget(m_hWnd)->as_window();
            XImage* pImage = XGetImage(fl_display, fl_xid(pWindow), 0, 0, pWindow->w(),
                                       pWindow->h(), AllPlanes, ZPixmap);
            if (pImage != nullptr) {
                // Three pixels in from the bottom right corner, where no control reaches: the list
                // ends at 190 of 200 units across, the buttons at 94 of 100 down.
                m_background = XGetPixel(pImage, pWindow->w() - 3, pWindow->h() - 3);
                const Fl_Widget* pList = Widget(GetDlgItem(kListId));
                // This dialog's list has no lines, so the point shows its plain background and no
                // text.
                m_listInside = XGetPixel(pImage, pList->x() + pList->w() / 2, pList->y() + 30);
                XDestroyImage(pImage);
            }
            // Runs even when no image was had; otherwise DoModal would not return. The pixels then
            // stay 0 and the colour checks tell.
            EndDialog(IDOK);
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
    unsigned long m_background = 0;
    unsigned long m_listInside = 0;
};

// The colour as XGetPixel gives it on a TrueColor display with eight bits each for red, green and
// blue, red highest: 192, 192, 192 becomes 0xC0C0C0.
unsigned long PixelOf(Fl_Color colour) {
    unsigned char r = 0, g = 0, b = 0;
    Fl::get_color(colour, r, g, b);
    return (static_cast<unsigned long>(r) << 16) | (g << 8) | b;
}

TEST(FirstPaint, TheDialogIsDrawnBeforeItsFirstPostedCommandRuns) {
    FirstCommandLooks dialog;
    // IDOK comes only from the posted command's handler, so the two pixels were read by then.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_background, PixelOf(FL_BACKGROUND_COLOR));
    EXPECT_EQ(dialog.m_listInside, PixelOf(FL_BACKGROUND2_COLOR));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!platform::StartUserInterface()) {
        return test::SkipWithoutDisplay();
    }
    // DoModal in the first paint test is given only the number 300, so the template must be
    // registered before the tests run.
    platform::RegisterDialogTemplate(300, &kTemplate, &kTemplate);
    return RUN_ALL_TESTS();
}
