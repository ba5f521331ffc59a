/*
 * Keeps images, icons and strings in three maps by id, filled by the Register functions. Image and
 * string lookups ask for the user's language at each call. The maps hold bare pointers, so
 * registered data must outlive the lookups and whatever uses their results.
 */
#include "Resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "UserLanguage.h"

namespace platform {
namespace {

// Built on first use, like the two maps below, so a registration from another file's static
// initialiser already finds its map constructed.
std::map<UINT, std::pair<const ImageResource*, const ImageResource*>>& Images() {
    static std::map<UINT, std::pair<const ImageResource*, const ImageResource*>> images;
    return images;
}

std::map<UINT, const IconResource*>& Icons() {
    static std::map<UINT, const IconResource*> icons;
    return icons;
}

std::map<UINT, std::pair<const char*, const char*>>& Strings() {
    static std::map<UINT, std::pair<const char*, const char*>> strings;
    return strings;
}

}  // namespace

void RegisterIcon(UINT nId, const IconResource* pIcon) {
    Icons()[nId] = pIcon;
}

void RegisterString(UINT nId, const char* pszGerman, const char* pszEnglish) {
    Strings()[nId] = {pszGerman, pszEnglish};
}

void RegisterImage(UINT nId, const ImageResource* pGerman, const ImageResource* pEnglish) {
    Images()[nId] = {pGerman, pEnglish};
}

const ImageResource* FindImage(UINT nId) {
    const auto it = Images().find(nId);
    if (it == Images().end()) {
        return nullptr;
    }
    return UserInterfaceIsGerman() ? it->second.first : it->second.second;
}

}  // namespace platform

// The handle is the registered pointer itself; an unknown id gives null.
HICON LoadIconW(void* /*hInstance*/, UINT nId) {
    const auto it = platform::Icons().find(nId);
    return it != platform::Icons().end() ? it->second : nullptr;
}

int LoadStringA(void* /*hInstance*/, UINT nId, char* pszBuffer, int nBufferMax) {
    const auto it = platform::Strings().find(nId);
    if (it == platform::Strings().end() || pszBuffer == nullptr || nBufferMax <= 0) {
        return 0;
    }
    const char* pszText = UserInterfaceIsGerman() ? it->second.first : it->second.second;
    // One byte is kept for the terminator: with nBufferMax 4, "Suche" becomes "Suc" and 3 is
    // returned.
    const size_t nCopy = std::min(std::strlen(pszText), static_cast<size_t>(nBufferMax - 1));
    std::memcpy(pszBuffer, pszText, nCopy);
    pszBuffer[nCopy] = '\0';
    return static_cast<int>(nCopy);
}
