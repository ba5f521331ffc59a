// Image resources that the program carries inside itself: PNG data by resource id.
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

}  // namespace platform
