#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/Resources.h"
#include "platform/UserLanguage.h"
#include "platform/windows/ResourceLanguage.h"

namespace platform {
namespace {

// The resource of the program file in the resource language, else in English.
const BYTE* FindInLanguage(LPCWSTR pszType, LPCWSTR pszName, DWORD* pcbSize) {
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hResource = FindResourceExW(hModule, pszType, pszName, ResourceLanguageId());
    if (hResource == nullptr) {
        hResource = FindResourceExW(hModule, pszType, pszName,
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    }
    // The size is left unset here, so callers must test the pointer first.
    if (hResource == nullptr) {
        return nullptr;
    }
    *pcbSize = SizeofResource(hModule, hResource);
    // The bytes belong to the module and stay valid while it is loaded; nobody frees them.
    return static_cast<const BYTE*>(LockResource(LoadResource(hModule, hResource)));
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
    const BYTE* pBlock =
        FindInLanguage(MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(nId / 16 + 1), &cbBlock);
    if (pBlock == nullptr) {
        return 0;
    }
    const auto* pWords = reinterpret_cast<const WORD*>(pBlock);
    const size_t nWords = cbBlock / sizeof(WORD);
    size_t nAt = 0;
    for (UINT i = 0; i < nId % 16 && nAt < nWords; ++i) {
        nAt += 1 + pWords[nAt];
    }
    if (nAt >= nWords || pWords[nAt] == 0 || nAt + 1 + pWords[nAt] > nWords) {
        return 0;
    }
    const int nLength =
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(pWords + nAt + 1),
                            pWords[nAt], pszBuffer, nBufferMax - 1, nullptr, nullptr);
    pszBuffer[nLength > 0 ? nLength : 0] = '\0';
    return nLength > 0 ? nLength : 0;
}

HBITMAP LoadResourceBitmap(UINT nId) {
    static std::map<std::pair<UINT, WORD>, HBITMAP> loaded;
    const auto key = std::make_pair(nId, ResourceLanguageId());
    if (const auto it = loaded.find(key); it != loaded.end()) {
        return it->second;
    }
    DWORD cbDib = 0;
    const BYTE* pDib = FindInLanguage(MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(nId), &cbDib);
    BITMAPINFOHEADER header{};
    if (pDib == nullptr || cbDib < sizeof header) {
        return nullptr;
    }
    std::memcpy(&header, pDib, sizeof header);
    // What lies between the header and the pixels: a header of version 4 or 5 carries
    // its colour masks; an old one with BI_BITFIELDS has them after it; then the colours.
    const DWORD nMasks =
        header.biSize == sizeof header && header.biCompression == BI_BITFIELDS ? 12 : 0;
    const DWORD nColours = header.biClrUsed != 0    ? header.biClrUsed
                           : header.biBitCount <= 8 ? 1u << header.biBitCount
                                                    : 0;
    const size_t nStride = (static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const size_t nPixelBytes = nStride * static_cast<size_t>(std::abs(header.biHeight));
    const size_t nOffset = header.biSize + nMasks + 4 * nColours;
    if (header.biWidth <= 0 || header.biCompression > BI_BITFIELDS ||
        nOffset + nPixelBytes > cbDib) {
        return nullptr;
    }
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(pDib),
                                       DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap != nullptr) {
        std::memcpy(pBits, pDib + nOffset, nPixelBytes);
        GdiFlush();
    }
    loaded[key] = hBitmap;
    return hBitmap;
}

}  // namespace platform
