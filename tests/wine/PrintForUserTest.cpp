// What the finder says about its command line reaches the user also when it was started
// without standard output and without a console (from Explorer): in a message box.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "platform/os/Console.h"

namespace {

TEST(PrintForUser, WithoutStandardOutputOrConsoleItShowsAMessageBox) {
    HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE hError = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    std::thread printer([] { platform::PrintForUser("morva-finder version 0.0.0\n", false); });
    HWND hBox = nullptr;
    for (int nTry = 0; nTry < 200 && hBox == nullptr; ++nTry) {
        Sleep(50);
        hBox = FindWindowW(nullptr, L"morva-finder");
    }
    SetStdHandle(STD_OUTPUT_HANDLE, hOutput);
    SetStdHandle(STD_ERROR_HANDLE, hError);
    ASSERT_NE(hBox, nullptr) << "no message box titled morva-finder";
    wchar_t szText[64] = {};
    for (HWND hChild = GetWindow(hBox, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        wchar_t szLine[64] = {};
        GetWindowTextW(hChild, szLine, 64);
        if (wcsstr(szLine, L"version") != nullptr) {
            wcscpy(szText, szLine);
        }
    }
    EXPECT_NE(wcsstr(szText, L"morva-finder version 0.0.0"), nullptr);
    PostMessageW(hBox, WM_COMMAND, IDOK, 0);
    printer.join();
}

}  // namespace
