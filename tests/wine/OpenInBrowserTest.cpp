// Opening a device's page on Windows: ShellExecuteExW with the dialog as owner and no
// asynchronous hand-over, since the finder ends right after it. The shell call is recorded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/os/Shell.h"
#include "platform/os/windows/ShellCall.h"

namespace {

struct Recorded {
    int nCalls = 0;
    ULONG fMask = 0;
    HWND hwnd = nullptr;
    std::wstring file;
    std::wstring verb;
    int nShow = 0;
    BOOL bResult = TRUE;
};
Recorded g_recorded;

BOOL WINAPI RecordShellExecuteEx(SHELLEXECUTEINFOW* pInfo) {
    ++g_recorded.nCalls;
    g_recorded.fMask = pInfo->fMask;
    g_recorded.hwnd = pInfo->hwnd;
    g_recorded.file = pInfo->lpFile != nullptr ? pInfo->lpFile : L"";
    g_recorded.verb = pInfo->lpVerb != nullptr ? pInfo->lpVerb : L"";
    g_recorded.nShow = pInfo->nShow;
    return g_recorded.bResult;
}

TEST(OpenInBrowser, HandsTheUrlOverSynchronouslyForTheDialog) {
    const platform::ShellExecuteExCall saved = platform::ShellExecuteExInUse();
    platform::ShellExecuteExInUse() = RecordShellExecuteEx;
    const HWND hOwner = reinterpret_cast<HWND>(0x1234);

    EXPECT_TRUE(platform::OpenInBrowser(hOwner, "http://ger\xE4t.lab/"));
    EXPECT_EQ(g_recorded.nCalls, 1);
    EXPECT_EQ(g_recorded.fMask & SEE_MASK_NOASYNC, ULONG{SEE_MASK_NOASYNC});
    EXPECT_EQ(g_recorded.hwnd, hOwner);
    EXPECT_EQ(g_recorded.file, L"http://ger\u00E4t.lab/");  // Windows-1252 in, UTF-16 out
    EXPECT_EQ(g_recorded.verb, L"");                        // the default verb: open
    EXPECT_EQ(g_recorded.nShow, SW_SHOWNORMAL);

    g_recorded.bResult = FALSE;  // nothing registered for http, or the user cancelled
    EXPECT_FALSE(platform::OpenInBrowser(hOwner, "http://10.77.1.5/"));
    platform::ShellExecuteExInUse() = saved;
}

}  // namespace
