// The main dialog minimised on Windows' own window manager: the icon is painted by the
// dialog and offered as the drag cursor; the places are checked on the stand-in, whose
// minimised window keeps its size.
#include <gtest/gtest.h>

#include "common/AppGlobals.h"
#include "platform/DialogTemplate.h"
#include "res/resource.h"
#include "support/IconEraseRecorder.h"

namespace {

TEST(FinderPaint, MinimisedTheDialogErasesForItsIconAndIsDraggedByIt) {
    RegisterFinderResources();
    test::IconEraseRecorder dialog;
    ASSERT_NE(dialog.m_hIcon, nullptr);  // icon group 128 is in this program's resources
    const DialogTemplate* pTemplate = platform::FindDialogTemplate(IDD_MORVALOGFINDER_DIALOG);
    ASSERT_NE(pTemplate, nullptr);
    ASSERT_TRUE(dialog.CreateIndirect(*pTemplate));
    HWND hMain = dialog.m_hWnd;
    // The search that the dialog posts to itself is never fetched here: no modal loop runs.
    UpdateWindow(hMain);
    EXPECT_TRUE(dialog.m_iconErases.empty());

    ShowWindow(hMain, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hMain));
    dialog.m_iconErases.clear();
    // A minimised window has no client area to invalidate (as on Windows since Vista);
    // its painting is asked for directly.
    SendMessageA(hMain, WM_PAINT, 0, 0);
    ASSERT_EQ(dialog.m_iconErases.size(), 1u);
    EXPECT_NE(dialog.m_iconErases[0], 0u);
    EXPECT_EQ(SendMessageA(hMain, WM_QUERYDRAGICON, 0, 0),
              reinterpret_cast<LRESULT>(dialog.m_hIcon));

    ShowWindow(hMain, SW_RESTORE);
    EXPECT_FALSE(IsIconic(hMain));
    g_AppGlobals.pReportWindow = nullptr;
}

// The width of an icon's image.
int IconWidth(HICON hIcon) {
    ICONINFO info{};
    if (hIcon == nullptr || !GetIconInfo(hIcon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The title bar gets the icon group's small image, not the large one shrunk.
TEST(FinderPaint, TheWindowHasALargeAndASmallIconOfTheirSizes) {
    RegisterFinderResources();
    test::IconEraseRecorder dialog;
    const DialogTemplate* pTemplate = platform::FindDialogTemplate(IDD_MORVALOGFINDER_DIALOG);
    ASSERT_NE(pTemplate, nullptr);
    ASSERT_TRUE(dialog.CreateIndirect(*pTemplate));
    const auto hSmall =
        reinterpret_cast<HICON>(SendMessageW(dialog.m_hWnd, WM_GETICON, ICON_SMALL, 0));
    const auto hLarge =
        reinterpret_cast<HICON>(SendMessageW(dialog.m_hWnd, WM_GETICON, ICON_BIG, 0));
    EXPECT_EQ(IconWidth(hSmall), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(IconWidth(hLarge), GetSystemMetrics(SM_CXICON));
    DestroyWindow(dialog.m_hWnd);
    g_AppGlobals.pReportWindow = nullptr;
}

}  // namespace
