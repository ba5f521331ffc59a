// The program as Windows sees it: one manifest (a toolchain that adds a default one
// would make two), the logo's alpha premultiplied, as the static control's AlphaBlend
// draws it, in both languages, its registration with the restart manager, and COM for
// the shell.
#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FinderApp.h"
#include "platform/os/ComApartment.h"
#include "platform/os/RestartManager.h"
#include "platform/os/UserLanguage.h"
#include "platform/os/windows/RestartManager.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ResourceLanguage.h"
#include "platform/ui/Resources.h"
#include "platform/ui/windows/Resources.h"
#include "res/resource.h"

namespace {

BOOL CALLBACK CountResource(HMODULE, LPCSTR, LPSTR, LONG_PTR pCount) {
    ++*reinterpret_cast<int*>(pCount);
    return TRUE;
}

TEST(Resources, TheProgramHoldsExactlyOneManifest) {
    int nManifests = 0;
    EnumResourceNamesA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(24), CountResource,
                       reinterpret_cast<LONG_PTR>(&nManifests));
    EXPECT_EQ(nManifests, 1);
}

// Size and pixels of a DIB section, rows in its own order.
struct Picture {
    LONG nWidth = 0;
    LONG nHeight = 0;
    std::vector<BYTE> pixels;
};

Picture PictureOf(HBITMAP hBitmap) {
    DIBSECTION section{};
    if (hBitmap == nullptr || GetObjectW(hBitmap, sizeof section, &section) != sizeof section ||
        section.dsBm.bmBitsPixel != 32) {
        return {};
    }
    const auto* pPixels = static_cast<const BYTE*>(section.dsBm.bmBits);
    return {
        section.dsBm.bmWidth, section.dsBm.bmHeight,
        std::vector<BYTE>(pPixels, pPixels + section.dsBm.bmWidthBytes * section.dsBm.bmHeight)};
}

// The logo as the program loads it, in one language, for a screen of nDpi.
Picture Logo(bool bGerman, UINT nDpi) {
    platform::UseResourceLanguage(bGerman);
    Picture logo = PictureOf(platform::LoadResourceBitmap(IDB_LOGO, nDpi));
    platform::UseResourceLanguage(UserInterfaceIsGerman());
    return logo;
}

// The static control draws a 32-bit bitmap with AlphaBlend, which wants its colours
// premultiplied by their opacity: straight alpha would brighten the soft edges.
TEST(Resources, TheLogosAlphaIsPremultipliedInBothLanguages) {
    for (const bool bGerman : {true, false}) {
        SCOPED_TRACE(bGerman);
        const Picture logo = Logo(bGerman, 96);
        ASSERT_GT(logo.nWidth, 0);
        size_t nStraight = 0;
        size_t nTranslucent = 0;
        for (size_t i = 0; i + 3 < logo.pixels.size(); i += 4) {
            const BYTE* pPixel = &logo.pixels[i];  // blue, green, red, alpha
            nTranslucent += pPixel[3] < 255 ? 1 : 0;
            if (pPixel[0] > pPixel[3] || pPixel[1] > pPixel[3] || pPixel[2] > pPixel[3]) {
                ++nStraight;
            }
        }
        EXPECT_GT(nTranslucent, 0u);  // the check means something
        EXPECT_EQ(nStraight, 0u) << "pixels whose colour is brighter than their opacity";
    }
}

// Like the Linux build: its own pixels up to 125 %, from 150 % on drawn from the
// double-resolution logo at the screen's scale.
TEST(Resources, TheLogoFollowsTheScreensResolution) {
    const Picture normal = Logo(false, 96);
    ASSERT_GT(normal.nWidth, 0);
    EXPECT_EQ(Logo(false, 120).nWidth, normal.nWidth);
    const Picture large = Logo(false, 144);
    EXPECT_EQ(large.nWidth, normal.nWidth * 3 / 2);
    EXPECT_EQ(large.nHeight, normal.nHeight * 3 / 2);
    EXPECT_EQ(Logo(false, 192).nWidth, normal.nWidth * 2);
}

// How many bytes differ, counting a missing one as differing.
size_t Difference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    size_t nDifferent = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        nDifferent += a[i] != b[i] ? 1 : 0;
    }
    return nDifferent;
}

// The language tag, the logo and the dialogs come in one language, whatever the user's
// language and the resource loader's fallbacks: the one the program picked.
TEST(Resources, TheTagTheLogoAndTheDialogsAgree) {
    RegisterFinderResources();
    const struct {
        bool bGerman;
        const char* pszTag;
        const char* pszCancel;  // the open-device dialog's last button
    } cases[] = {
        {true, "de-DE", "Abbrechen"},
        {false, "en-US", "Cancel"},
        {true, "de-DE", "Abbrechen"},
    };
    ASSERT_NE(Logo(true, 96).pixels, Logo(false, 96).pixels);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTag);
        platform::UseResourceLanguage(c.bGerman);
        char szTag[16] = {};
        ASSERT_GT(platform::LoadResourceString(IDS_LANGUAGE_TAG, szTag, sizeof szTag), 0);
        EXPECT_STREQ(szTag, c.pszTag);
        const DialogTemplate* pTemplate = platform::FindDialogTemplate(IDD_OPEN_DEVICE);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_STREQ(pTemplate->controls.back().pszText, c.pszCancel);

        // The main dialog as the finder makes it: its logo is the one of the language.
        const DialogTemplate* pMain = platform::FindDialogTemplate(IDD_MORVALOGFINDER_DIALOG);
        ASSERT_NE(pMain, nullptr);
        CDialogEx dialog(IDD_MORVALOGFINDER_DIALOG);
        ASSERT_TRUE(dialog.CreateIndirect(*pMain));
        HWND hLogo = nullptr;
        for (HWND hChild = GetWindow(dialog.m_hWnd, GW_CHILD); hChild != nullptr;
             hChild = GetWindow(hChild, GW_HWNDNEXT)) {
            if ((GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
                hLogo = hChild;
            }
        }
        ASSERT_NE(hLogo, nullptr);
        // The control may keep a copy of its own: the logo it shows is the language's
        // when it is nearer that language's pixels than the other one's.
        const std::vector<BYTE> shown =
            PictureOf(reinterpret_cast<HBITMAP>(SendMessageW(hLogo, STM_GETIMAGE, IMAGE_BITMAP, 0)))
                .pixels;
        EXPECT_LT(Difference(shown, Logo(c.bGerman, 96).pixels),
                  Difference(shown, Logo(!c.bGerman, 96).pixels));
        platform::UseResourceLanguage(c.bGerman);
        DestroyWindow(dialog.m_hWnd);
    }
    platform::UseResourceLanguage(UserInterfaceIsGerman());
}

TEST(RestartManager, TheApplicationRegistersForARestartWhenItStarts) {
    EXPECT_EQ(theApp.m_dwRestartManagerSupportFlags, AFX_RESTART_MANAGER_SUPPORT_RESTART);
    CWinApp app;
    app.m_dwRestartManagerSupportFlags = theApp.m_dwRestartManagerSupportFlags;
    app.InitInstance();
    WCHAR szCommandLine[64] = {};
    DWORD nLength = 64;
    DWORD dwFlags = 0;
    const HRESULT hResult =
        GetApplicationRestartSettings(GetCurrentProcess(), szCommandLine, &nLength, &dwFlags);
    if (hResult == E_NOTIMPL) {
        GTEST_SKIP() << "Wine does not keep restart registrations (E_NOTIMPL)";
    }
    ASSERT_EQ(hResult, S_OK);
    EXPECT_EQ(dwFlags, 0u);
    EXPECT_STREQ(szCommandLine, platform::ArgumentsOf(GetCommandLineW()));
}

// Wine answers E_NOTIMPL for the registration's read-back, so the call is recorded: a
// shortcut's search options come back with the restarted finder.
TEST(RestartManager, TheRegistrationCarriesTheProgramsArguments) {
    static std::wstring recorded;
    static DWORD dwRecordedFlags = 1;
    const platform::RegisterRestartCall saved = platform::RegisterRestartInUse();
    platform::RegisterRestartInUse() = [](PCWSTR pwzCommandLine, DWORD dwFlags) -> HRESULT {
        recorded = pwzCommandLine;
        dwRecordedFlags = dwFlags;
        return S_OK;
    };
    platform::RegisterForRestart();
    platform::RegisterRestartInUse() = saved;
    EXPECT_EQ(recorded, platform::ArgumentsOf(GetCommandLineW()));
    EXPECT_EQ(dwRecordedFlags, 0u);

    const struct {
        const wchar_t* pszCommandLine;
        const wchar_t* pszArguments;
    } cases[] = {
        {L"\"C:\\Program Files\\morva-finder\\bin\\morva-finder.exe\" --target 10.1.9.0/24",
         L"--target 10.1.9.0/24"},
        {L"morva-finder.exe  --wait 1 --target \"a b\"", L"--wait 1 --target \"a b\""},
        {L"\"C:\\x y\\morva-finder.exe\"", L""},
        {L"morva-finder.exe", L""},
        {L"\"unterminated", L""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(platform::ArgumentsOf(c.pszCommandLine), c.pszArguments);
    }
}

TEST(ComApartment, StartsCOMOnTheThreadForItsLifeTime) {
    {
        const platform::ComApartment com;
        // Asked again in the same apartment, COM says it is running already.
        const HRESULT hAgain = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        EXPECT_EQ(hAgain, S_FALSE);
        CoUninitialize();
    }
    // Ended with the object: a new start is a first one.
    const HRESULT hAfter = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(hAfter, S_OK);
    CoUninitialize();
}

}  // namespace
