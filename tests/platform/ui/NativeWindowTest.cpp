// Window handles, subclassing and destruction in the toolkit stand-in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/WinMessages.h"

namespace {

// These tests tie C++ window objects to the windows behind them and check that both sides agree as
// either one goes away. A dialog is created from a template with one edit control, a recording
// object is attached to that control by its id, and the recorded messages and handles are then
// compared.
constexpr DialogControl kControls[] = {
    {7, WindowKind::Edit, "seven", 0, 0, 10, 10, 0},
};
constexpr DialogTemplate kTemplate = {1, 20, 20, 0, "caption", kControls};

// Records the messages it sees and lets them go on.
class RecordingWnd : public CWnd {
public:
    // Recording comes before the forwarding, and the forwarding is what lets WM_SETTEXT still
    // change the control's text.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_messages;
};

TEST(NativeWindow, SubclassedControlSeesItsMessagesFirst) {
    CDialogEx dialog(1);
    ASSERT_TRUE(dialog.CreateIndirect(kTemplate));
    EXPECT_EQ(dialog.m_hWnd->Text(), "caption");
    RecordingWnd control;
    ASSERT_TRUE(control.SubclassDlgItem(7, &dialog));
    // The template has no control 8, so there is nothing to attach to.
    EXPECT_FALSE(RecordingWnd().SubclassDlgItem(8, &dialog));

    SetWindowTextA(control.m_hWnd, "new");
    // Comparing the whole list also shows that attaching recorded no message of its own.
    EXPECT_EQ(control.m_messages, std::vector<UINT>{WM_SETTEXT});
    EXPECT_EQ(GetDlgItem(dialog.m_hWnd, 7)->Text(), "new");
    EXPECT_EQ(GetParent(control.m_hWnd), dialog.m_hWnd);
}

TEST(NativeWindow, DeletingAnObjectDestroysItsWindowOnce) {
    CDialogEx dialog(1);
    ASSERT_TRUE(dialog.CreateIndirect(kTemplate));
    auto* pControl = new RecordingWnd;
    ASSERT_TRUE(pControl->SubclassDlgItem(7, &dialog));
    // Copied first, because the object holding the handle is gone after the delete.
    HWND hControl = pControl->m_hWnd;
    delete pControl;
    EXPECT_FALSE(IsWindow(hControl));
    EXPECT_EQ(GetDlgItem(dialog.m_hWnd, 7), nullptr);
    // A message to the destroyed window's handle is answered with 0.
    EXPECT_EQ(SendMessageA(hControl, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST(NativeWindow, DestroyWindowSendsDestroyToParentThenChildren) {
    CDialogEx dialog(1);
    ASSERT_TRUE(dialog.CreateIndirect(kTemplate));
    RecordingWnd control;
    ASSERT_TRUE(control.SubclassDlgItem(7, &dialog));
    // Kept apart because destruction sets the dialog's own m_hWnd to null.
    HWND hDialog = dialog.m_hWnd;
    EXPECT_TRUE(DestroyWindow(hDialog));
    EXPECT_EQ(control.m_messages, std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(IsWindow(hDialog));
    // Both objects outlive their windows, so their handles must be cleared.
    EXPECT_EQ(control.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
