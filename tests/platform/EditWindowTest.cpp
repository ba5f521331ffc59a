// The edit control's answers to the messages the report relies on.
#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "platform/WinMessages.h"
#include "platform/linux/EditWindow.h"

namespace {

// The tests drive two edit controls purely through window messages and read the result back with
// the matching query messages. The fixture creates a new dialog from the constant template for
// each test, so a limit, text or selection set in one test does not reach the next. Control 1 is
// multi-line and read-only and control 2 has no style bits, since the largest text limit differs
// between the two kinds.
constexpr DialogControl kControls[] = {
    {1, ControlKind::Edit, "", 0, 0, 100, 50, ES_MULTILINE | ES_READONLY},
    {2, ControlKind::Edit, "", 0, 60, 100, 12, 0},
};
constexpr DialogTemplate kTemplate = {1, 200, 100, 0, "edit", kControls};

class EditWindowTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test looks up controls in a
    // dialog that was not created.
    void SetUp() override { ASSERT_TRUE(m_dialog.CreateIndirect(kTemplate)); }
    HWND MultiLine() const { return GetDlgItem(m_dialog.m_hWnd, 1); }
    HWND SingleLine() const { return GetDlgItem(m_dialog.m_hWnd, 2); }

    CDialogEx m_dialog{1};
};

TEST_F(EditWindowTest, TextLimitDefaultsAndMaximum) {
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETLIMITTEXT, 0, 0), 30000);
    // A limit of 0 asks for the largest one: 0xFFFFFFFF for the multi-line control, 0x7FFFFFFE for
    // the single-line one below.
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
    // The size counts the terminator, so 8 bytes take 7 of the 17 characters.
    EXPECT_EQ(
        SendMessageA(MultiLine(), WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText)), 7);
    EXPECT_STREQ(szText, "longer ");
}

TEST_F(EditWindowTest, SelectionAndScrolling) {
    // CR and LF count as one position each: 4 letters and 3 line ends make 10.
    SetWindowTextA(MultiLine(), "a\r\nb\r\nc\r\nd");
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    auto selection = [&] {
        SendMessageA(MultiLine(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                     reinterpret_cast<LPARAM>(&dwEnd));
        return std::make_pair(dwStart, dwEnd);
    };
    SendMessageA(MultiLine(), EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(), std::make_pair(0u, 10u));
    // A start of -1 drops the selection and leaves both ends at its former end, 10.
    SendMessageA(MultiLine(), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    EXPECT_EQ(selection(), std::make_pair(10u, 10u));
    SendMessageA(MultiLine(), EM_SETSEL, 4, 400);
    EXPECT_EQ(selection(), std::make_pair(4u, 10u));

    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETLINECOUNT, 0, 0), 4);
    // The count is relative and stops at the last line, index 3 of four.
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, 0x7FFFFFFF);
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, 0x7FFFFFFF);  // no overflow past the end
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    SendMessageA(MultiLine(), EM_LINESCROLL, 0, -100);
    EXPECT_EQ(SendMessageA(MultiLine(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
