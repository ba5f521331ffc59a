// A search holds the window's thread for seconds: meanwhile the thread answers what other
// threads and programs send it and paints, and the user's clicks and keys wait.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "platform/ui/KeepResponsive.h"

namespace {

TEST(KeepResponsive, ABusyThreadAnswersSentMessagesPaintsAndKeepsInputQueued) {
    HWND hWnd = CreateWindowExW(0, L"Static", L"busy", WS_POPUP | WS_VISIBLE, 0, 0, 120, 40,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // a click made during the search
    InvalidateRect(hWnd, nullptr, TRUE);

    bool bAnswered = false;
    std::thread asker([&] {
        Sleep(200);
        DWORD_PTR nResult = 0;
        bAnswered = SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &nResult) != 0;
    });
    // Busy as a search is: waits of 10 ms, and nothing but KeepResponsive between them.
    const DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < 1500) {
        platform::KeepResponsive();
        Sleep(10);
    }
    asker.join();

    EXPECT_TRUE(bAnswered) << "another thread's SendMessage timed out";
    EXPECT_FALSE(GetUpdateRect(hWnd, nullptr, FALSE)) << "the window was not painted";
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
        << "the click did not stay queued";
    DestroyWindow(hWnd);
}

}  // namespace
