/*
 * Finds strings and pictures in the program file by explicit language, falling back to English,
 * and answers the questions of screen scale that icons and pictures depend on. A picture goes from
 * the resource through PNG decoding and optional scaling to a DIB section, which is then kept in a
 * map for later calls. Strings are read straight from their resource block and converted to
 * Windows-1252. Newer per-monitor calls are looked up at run time, with older ones as the
 * fallback.
 */
#include <windows.h>

#include <map>
#include <tuple>

#include "platform/ui/PngImage.h"
#include "platform/ui/ResourceLanguage.h"
#include "platform/ui/Resources.h"
#include "platform/ui/windows/Resources.h"

namespace platform {
namespace {

constexpr UINT kCodePage1252 = 1252;

// The resource of the program file in the resource language, else in English.
const BYTE* FindInLanguage(LPCWSTR pszType, LPCWSTR pszName, DWORD* pcbSize) {
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hResource = FindResourceExW(hModule, pszType, pszName, ResourceLanguageId());
    if (hResource == nullptr) {
        hResource = FindResourceExW(hModule, pszType, pszName,
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    }
    // On failure *pcbSize keeps the caller's value, so the null pointer is what tells that nothing
    // was found.
    if (hResource == nullptr) {
        return nullptr;
    }
    *pcbSize = SizeofResource(hModule, hResource);
    // The pointer leads into the loaded module itself: it stays valid while the program runs and
    // is not to be freed.
    return static_cast<const BYTE*>(LockResource(LoadResource(hModule, hResource)));
}

// A PNG as a top-down 32-bit DIB section with premultiplied alpha, as the static
// control's AlphaBlend draws it, scaled by dScale unless that is 0.
HBITMAP DecodePng(const BYTE* pPng, DWORD cbPng, double dScale) {
    RgbaImage image;
    if (!platform::DecodePng(pPng, cbPng, image)) {
        return nullptr;
    }
    if (dScale > 0) {
        // Adding 0.5 before the cast rounds to the nearest pixel: 33 pixels at 0.75 give 24.75,
        // hence 25.
        image = ScaledImage(image, static_cast<unsigned>(image.nWidth * dScale + 0.5),
                            static_cast<unsigned>(image.nHeight * dScale + 0.5));
    }
    if (image.nWidth == 0 || image.nHeight == 0) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(image.nWidth);
    info.bmiHeader.biHeight = -static_cast<LONG>(image.nHeight);  // top-down, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap == nullptr) {
        return nullptr;
    }
    auto* pTo = static_cast<BYTE*>(pBits);
    // Rows of 32-bit pixels need no padding, so one pointer can run through the whole bitmap. A
    // red of 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
    for (size_t i = 0; i < image.pixels.size(); i += 4, pTo += 4) {
        const unsigned nAlpha = image.pixels[i + 3];
        // Blue, green, red, alpha; each colour times its opacity, rounded.
        pTo[0] = static_cast<BYTE>((image.pixels[i + 2] * nAlpha + 127) / 255);
        pTo[1] = static_cast<BYTE>((image.pixels[i + 1] * nAlpha + 127) / 255);
        pTo[2] = static_cast<BYTE>((image.pixels[i] * nAlpha + 127) / 255);
        pTo[3] = static_cast<BYTE>(nAlpha);
    }
    return hBitmap;
}

}  // namespace

WORD ResourceLanguageId() {
    return ResourcesAreGerman() ? MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)
                                : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

int LoadResourceString(UINT nId, char* pszBuffer, int nBufferMax) {
    if (pszBuffer == nullptr || nBufferMax <= 0) {
        return 0;
    }
    pszBuffer[0] = '\0';
    // Strings are stored sixteen to a block, each a length and UTF-16 text.
    DWORD cbBlock = 0;
    // Blocks are numbered from 1: string 100 is entry 4 of block 7.
    const BYTE* pBlock =
        FindInLanguage(MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(nId / 16 + 1), &cbBlock);
    if (pBlock == nullptr) {
        return 0;
    }
    const auto* pWords = reinterpret_cast<const WORD*>(pBlock);
    const size_t nWords = cbBlock / sizeof(WORD);
    size_t nAt = 0;
    // Steps over the entries before the wanted one, each its length word plus that many
    // characters; an unused entry is a single zero word.
    for (UINT i = 0; i < nId % 16 && nAt < nWords; ++i) {
        nAt += 1 + pWords[nAt];
    }
    if (nAt >= nWords || pWords[nAt] == 0 || nAt + 1 + pWords[nAt] > nWords) {
        return 0;
    }
    // The stored text has no terminating zero, so its length is passed along and the zero is added
    // afterwards.
    const int nLength =
        WideCharToMultiByte(kCodePage1252, 0, reinterpret_cast<const wchar_t*>(pWords + nAt + 1),
                            pWords[nAt], pszBuffer, nBufferMax - 1, nullptr, nullptr);
    pszBuffer[nLength > 0 ? nLength : 0] = '\0';
    return nLength > 0 ? nLength : 0;
}

HICON LoadSmallIcon(UINT nId, UINT nDpi) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nId),
                                         IMAGE_ICON, SystemMetricForDpi(SM_CXSMICON, nDpi),
                                         SystemMetricForDpi(SM_CYSMICON, nDpi), LR_DEFAULTCOLOR));
}

// Windows 10 1607 and later know each monitor's scale; earlier ones have one for all.
UINT WindowDpi(HWND hWnd) {
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    static const auto pfnGetDpiForWindow =
        reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // Without the call, or when it returns 0, the device context's resolution serves instead.
    if (pfnGetDpiForWindow != nullptr) {
        if (const UINT nDpi = pfnGetDpiForWindow(hWnd); nDpi != 0) {
            return nDpi;
        }
    }
    HDC hDC = GetDC(hWnd);
    const int nDpi = GetDeviceCaps(hDC, LOGPIXELSY);
    ReleaseDC(hWnd, hDC);
    return static_cast<UINT>(nDpi);
}

int SystemMetricForDpi(int nIndex, UINT nDpi) {
    using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
    static const auto pfnForDpi =
        reinterpret_cast<GetSystemMetricsForDpiCall>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return nDpi != 0 && pfnForDpi != nullptr ? pfnForDpi(nIndex, nDpi) : GetSystemMetrics(nIndex);
}

HBITMAP LoadResourceBitmap(UINT nId, UINT nDpi) {
    // Failed loads are kept too, as null, so they are not tried again. Callers share the bitmaps
    // and must not delete them.
    static std::map<std::tuple<UINT, WORD, UINT>, HBITMAP> loaded;
    const auto key = std::make_tuple(nId, ResourceLanguageId(), nDpi);
    if (const auto it = loaded.find(key); it != loaded.end()) {
        return it->second;
    }
    DWORD cbPng = 0;
    const BYTE* pPng = nullptr;
    double dScale = 0;  // 0: the picture's own size
    // True from 144 dpi: 288 >= 288, while 120 dpi gives 240. The double-size picture is then
    // scaled by half the screen's scale, 0.75 at 144 dpi and 1.0 at 192.
    if (nDpi * 2 >= 96 * 3) {
        pPng = FindInLanguage(L"PNG", MAKEINTRESOURCEW(nId + kDoubleResolutionId), &cbPng);
        dScale = nDpi / 96.0 / 2;
    }
    // The scale was meant for the double-size picture; left in place, it would shrink the normal
    // one to 75 % at 144 dpi.
    if (pPng == nullptr) {
        pPng = FindInLanguage(L"PNG", MAKEINTRESOURCEW(nId), &cbPng);
        dScale = 0;
    }
    HBITMAP hBitmap = pPng != nullptr ? DecodePng(pPng, cbPng, dScale) : nullptr;
    loaded[key] = hBitmap;
    return hBitmap;
}

}  // namespace platform
