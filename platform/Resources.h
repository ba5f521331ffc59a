// The resources that the program carries inside itself, by id and language: PNG images,
// icon groups and strings. Dialog templates are in Dialog.h.
#pragma once

#include <cstddef>
#include <map>
#include <utility>

#include "UserLanguage.h"
#include "WinTypes.h"

namespace platform {

// Resources by id, each in German and English; the user's interface language picks one.
template <class Resource>
class LanguageTable {
public:
    void Register(UINT nId, const Resource* pGerman, const Resource* pEnglish) {
        m_resources[nId] = {pGerman, pEnglish};
    }
    // None when there is no resource with that id.
    const Resource* Find(UINT nId) const {
        const auto it = m_resources.find(nId);
        if (it == m_resources.end()) {
            return nullptr;
        }
        return UserInterfaceIsGerman() ? it->second.first : it->second.second;
    }

private:
    std::map<UINT, std::pair<const Resource*, const Resource*>> m_resources;
};

// A PNG image. A bitmap may come with the same picture at twice the resolution, which
// high-resolution screens draw from; an icon size knows its width in pixels.
struct ImageResource {
    const unsigned char* pData;
    size_t nSize;
    const ImageResource* pDoubleResolution = nullptr;
    int nPixels = 0;
};

void RegisterImage(UINT nId, const ImageResource* pGerman, const ImageResource* pEnglish);
// The image in the user's language; none when there is no such resource.
const ImageResource* FindImage(UINT nId);

// An icon group: the same picture in several sizes.
struct IconResource {
    const ImageResource* pSizes;
    size_t nSizes;
};

void RegisterIcon(UINT nId, const IconResource* pIcon);
void RegisterString(UINT nId, const char* pszGerman, const char* pszEnglish);

}  // namespace platform

using HICON = const platform::IconResource*;
HICON LoadIconW(void* hInstance, UINT nId);
// Copies the string resource into the buffer, cut to fit and zero-terminated; returns
// its length, 0 when there is no such string.
int LoadStringA(void* hInstance, UINT nId, char* pszBuffer, int nBufferMax);
