// The resources that the program carries inside itself, by id and language: PNG images,
// icon groups and strings. Dialog templates are in Dialog.h.
#pragma once

#include <cstddef>

#include "WinTypes.h"

namespace platform {

struct ImageResource {
    const unsigned char* pData;
    size_t nSize;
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
