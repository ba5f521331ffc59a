/*
 * Holds icons, strings and images in tables by id, filled by the Register functions and read by
 * the lookups. Strings and images have a German and an English entry; an icon has one for both.
 * Each table is built on first use, so registering works even from another file's static
 * initialiser.
 */
#include "platform/ui/Resources.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {
namespace {

LanguageTable<ImageResource>& Images() {
    static LanguageTable<ImageResource> images;
    return images;
}

std::map<UINT, const IconResource*>& Icons() {
    static std::map<UINT, const IconResource*> icons;
    return icons;
}

LanguageTable<char>& Strings() {
    static LanguageTable<char> strings;
    return strings;
}

}  // namespace

// Only the pointer is kept, so the icon must outlive its use; registering an id again replaces it.
void RegisterIcon(UINT nId, const IconResource* pIcon) {
    Icons()[nId] = pIcon;
}

void RegisterString(UINT nId, const char* pszGerman, const char* pszEnglish) {
    Strings().Register(nId, pszGerman, pszEnglish);
}

void RegisterImage(UINT nId, const ImageResource* pGerman, const ImageResource* pEnglish) {
    Images().Register(nId, pGerman, pEnglish);
}

const ImageResource* FindImage(UINT nId) {
    return Images().Find(nId);
}

}  // namespace platform

HICON LoadIconW(HINSTANCE /*hInstance*/, const wchar_t* pszName) {
    // Undoes MAKEINTRESOURCEW: the pointer's value is the id itself, not an address to read.
    const auto nId = static_cast<UINT>(reinterpret_cast<uintptr_t>(pszName));
    const auto it = platform::Icons().find(nId);
    return it != platform::Icons().end() ? it->second : nullptr;
}

int LoadStringA(HINSTANCE /*hInstance*/, UINT nId, char* pszBuffer, int nBufferMax) {
    const char* pszText = platform::Strings().Find(nId);
    if (pszText == nullptr || pszBuffer == nullptr || nBufferMax <= 0) {
        return 0;
    }
    // One byte is reserved for the zero: a buffer of 5 cuts "Close" to "Clos" and the result is 4.
    const size_t nCopy = std::min(std::strlen(pszText), static_cast<size_t>(nBufferMax - 1));
    std::memcpy(pszBuffer, pszText, nCopy);
    pszBuffer[nCopy] = '\0';
    return static_cast<int>(nCopy);
}

namespace platform {

// The string table has a German and an English string for each id, and picks by the
// resource language already.
int LoadResourceString(UINT nId, char* pszBuffer, int nBufferMax) {
    return LoadStringA(nullptr, nId, pszBuffer, nBufferMax);
}

HICON LoadSmallIcon(UINT nId, UINT /*nDpi*/) {
    return LoadIconW(nullptr, MAKEINTRESOURCEW(nId));
}

}  // namespace platform
