// The main dialog minimised on Windows' own window manager: the icon is painted by the
// dialog and offered as the drag cursor; the places are checked on the stand-in, whose
// minimised window keeps its size.
#include <gtest/gtest.h>

#include "common/AppGlobals.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/windows/Resources.h"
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

// The width of the picture control's bitmap: the logo as shown.
int LogoWidth(HWND hDialog) {
    HWND hPicture = nullptr;
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild != nullptr && hPicture == nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (SendMessageW(hChild, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0) {
            hPicture = hChild;
        }
    }
    BITMAP bitmap{};
    if (hPicture == nullptr ||
        GetObjectW(reinterpret_cast<HBITMAP>(SendMessageW(hPicture, STM_GETIMAGE, IMAGE_BITMAP, 0)),
                   sizeof bitmap, &bitmap) == 0) {
        return 0;
    }
    return bitmap.bmWidth;
}

// Moved to a monitor of 150 % (the program is per-monitor aware): the dialog takes the
// place Windows suggests, the logo for that scale and a small icon of its size. Wine has
// one scale for every monitor, so the message is sent as Windows would send it.
TEST(FinderPaint, AMonitorOfAnotherScaleGetsItsLogoIconAndPlace) {
    RegisterFinderResources();
    test::IconEraseRecorder dialog;
    const DialogTemplate* pTemplate = platform::FindDialogTemplate(IDD_MORVALOGFINDER_DIALOG);
    ASSERT_NE(pTemplate, nullptr);
    ASSERT_TRUE(dialog.CreateIndirect(*pTemplate));
    HWND hMain = dialog.m_hWnd;
    HDC hDC = GetDC(hMain);
    const int nDpi = GetDeviceCaps(hDC, LOGPIXELSY);
    ReleaseDC(hMain, hDC);
    ASSERT_EQ(nDpi, 96) << "the test starts from 100 %";
    const int nLogoWidth = LogoWidth(hMain);
    ASSERT_GT(nLogoWidth, 0);

    RECT suggested = {50, 40, 50 + 700, 40 + 800};
    SendMessageW(hMain, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_NEAR(LogoWidth(hMain), nLogoWidth * 3 / 2, 1);
    const auto hSmall = reinterpret_cast<HICON>(SendMessageW(hMain, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(IconWidth(hSmall), platform::SystemMetricForDpi(SM_CXSMICON, 144));
    EXPECT_GT(IconWidth(hSmall), GetSystemMetrics(SM_CXSMICON));
    RECT placed{};
    GetWindowRect(hMain, &placed);
    EXPECT_TRUE(EqualRect(&placed, &suggested));
    DestroyWindow(hMain);
    g_AppGlobals.pReportWindow = nullptr;
}

}  // namespace
