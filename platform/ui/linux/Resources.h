// The resources that the program carries inside itself, by id and language: PNG images,
// icon groups and strings. Dialog templates are in platform/ui/DialogTemplate.h.
#pragma once

#include <cstddef>

#include "platform/system/WinTypes.h"
#include "platform/ui/internal/LanguageTable.h"

namespace platform {

// A PNG image. A bitmap may come with the same picture at twice the resolution, which
// high-resolution screens draw from; an icon size knows its width in pixels.
struct ImageResource {
    const unsigned char* pData;
    size_t nSize;
    const ImageResource* pDoubleResolution = nullptr;
    int nPixels = 0;
    // What the picture shows, in words, for screen readers (Windows-1252).
    const char* pszDescription = nullptr;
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
// A resource id in the place of a resource name, as Windows writes it.
inline const wchar_t* MAKEINTRESOURCEW(UINT nId) {
    return reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(static_cast<WORD>(nId)));
}
HICON LoadIconW(HINSTANCE hInstance, const wchar_t* pszName);
// Copies the string resource into the buffer, cut to fit and zero-terminated; returns
// its length, 0 when there is no such string.
int LoadStringA(HINSTANCE hInstance, UINT nId, char* pszBuffer, int nBufferMax);
