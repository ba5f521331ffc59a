// The program as Windows sees it: one manifest (a toolchain that adds a default one
// would make two), the logo's alpha premultiplied, as the static control's AlphaBlend
// draws it, in both languages, its registration with the restart manager, and COM for
// the shell.
#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <cstring>

#include "FinderApp.h"
#include "platform/ComApartment.h"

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

TEST(Resources, TheLogosAlphaIsPremultipliedInBothLanguages) {
    constexpr WORD kLanguages[] = {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
                                   MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    for (const WORD wLanguage : kLanguages) {
        SCOPED_TRACE(wLanguage);
        HMODULE hModule = GetModuleHandleA(nullptr);
        HRSRC hResource =
            FindResourceExA(hModule, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(130), wLanguage);
        ASSERT_NE(hResource, nullptr);
        const auto* pBytes =
            static_cast<const BYTE*>(LockResource(LoadResource(hModule, hResource)));
        BITMAPINFOHEADER header{};
        std::memcpy(&header, pBytes, sizeof header);
        ASSERT_EQ(header.biBitCount, 32);
        // Version 4 and 5 headers carry the colour masks themselves.
        const DWORD nMasks = header.biSize == sizeof header && header.biCompression == BI_BITFIELDS
                                 ? 3 * sizeof(DWORD)
                                 : 0;
        const BYTE* pPixels = pBytes + header.biSize + nMasks;
        const size_t nPixels = static_cast<size_t>(header.biWidth) * std::abs(header.biHeight);
        ASSERT_LE(header.biSize + nMasks + 4 * nPixels, SizeofResource(hModule, hResource));
        size_t nStraight = 0;
        size_t nTranslucent = 0;
        for (size_t i = 0; i < nPixels; ++i) {
            const BYTE* pPixel = pPixels + 4 * i;  // blue, green, red, alpha
            nTranslucent += pPixel[3] < 255 ? 1 : 0;
            if (pPixel[0] > pPixel[3] || pPixel[1] > pPixel[3] || pPixel[2] > pPixel[3]) {
                ++nStraight;
            }
        }
        EXPECT_GT(nTranslucent, 0u);  // the check means something
        EXPECT_EQ(nStraight, 0u) << "pixels whose colour is brighter than their opacity";
    }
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
    EXPECT_STREQ(szCommandLine, L"");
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
