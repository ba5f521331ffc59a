// The edit control's answers to the messages the report relies on: the stand-in's, and
// Windows' own in the Windows tests.
#include <gtest/gtest.h>

#include <utility>

#include "platform/ui/Dialog.h"
#include "platform/ui/WinMessages.h"
#include "support/Wine.h"

namespace {

constexpr DialogControl kControls[] = {
    // One line high: the control shows one line whole, with a view or without.
    {1, WindowKind::Edit, "", 0, 0, 100, 12, ES_MULTILINE | ES_READONLY},
    {2, WindowKind::Edit, "", 0, 60, 100, 12, 0},
};
constexpr DialogTemplate kTemplate = {1, 200, 100, 0, "edit", kControls};

class EditWindowTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.CreateIndirect(kTemplate)); }
    HWND MultiLine() const { return GetDlgItem(m_dialog.m_hWnd, 1); }
    HWND SingleLine() const { return GetDlgItem(m_dialog.m_hWnd, 2); }

    CDialogEx m_dialog{1};
};

TEST_F(EditWindowTest, TextLimitDefaultsAndMaximum) {
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(MultiLine(), EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(static_cast<DWORD>(SendMessageA(MultiLine(), EM_GETLIMITTEXT, 0, 0)), 0xFFFFFFFFu);
    SendMessageA(SingleLine(), EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(SingleLine(), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditWindowTest, SetTextIgnoresTheLimit) {
    SendMessageA(MultiLine(), EM_LIMITTEXT, 3, 0);
    SetWindowTextA(MultiLine(), "longer than three");
    EXPECT_EQ(SendMessageA(MultiLine(), WM_GETTEXTLENGTH, 0, 0), 17);
    char szText[8];
    EXPECT_EQ(
        SendMessageA(MultiLine(), WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText)), 7);
    EXPECT_STREQ(szText, "longer ");
}

TEST_F(EditWindowTest, SelectionAndScrolling) {
    SetWindowTextA(MultiLine(), "a\r\nb\r\nc\r\nd");
    using Range = std::pair<DWORD, DWORD>;
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    auto selection = [&] {
        SendMessageA(MultiLine(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                     reinterpret_cast<LPARAM>(&dwEnd));
        return Range{dwStart, dwEnd};
    };
    SendMessageA(MultiLine(), EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(), Range(0, 10));
    SendMessageA(MultiLine(), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    EXPECT_EQ(selection(), Range(10, 10));
    SendMessageA(MultiLine(), EM_SETSEL, 4, 400);
    EXPECT_EQ(selection(), Range(4, 10));

    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETLINECOUNT, 0, 0), 4);
    // From the top: Wine's EM_SETSEL has scrolled the caret into view, which Windows leaves
    // to EM_SCROLLCARET, as the stand-in does.
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, -100);
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, 0x7FFFFFFF);
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, -100);
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // From the last line, the report's scroll to the end must stay there. Wine 8 adds
    // the count to the first visible line unchecked, overflows and shows the first line;
    // the report does not meet this, since setting its text shows the top again first.
    if (test::RunsUnderWine()) {
        GTEST_SKIP() << "Wine's EM_LINESCROLL overflows past the end and shows the first line";
    }
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, 0x7FFFFFFF);
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, 0x7FFFFFFF);
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

}  // namespace
