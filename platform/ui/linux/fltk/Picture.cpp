/*
 * Turns PNG bytes into an FLTK image that owns a heap copy of its decoded RGBA pixels.
 */
#include "platform/ui/linux/fltk/Picture.h"

#include <cstring>

#include "platform/ui/PngImage.h"

namespace platform {

std::unique_ptr<Fl_RGB_Image> DecodedPicture(const ImageResource& image) {
    RgbaImage decoded;
    if (!DecodePng(image.pData, image.nSize, decoded)) {
        return nullptr;
    }
    // The image keeps only the pointer, and decoded is gone on return, so the pixels need their
    // own array.
    auto* pPixels = new uchar[decoded.pixels.size()];
    std::memcpy(pPixels, decoded.pixels.data(), decoded.pixels.size());
    auto picture = std::make_unique<Fl_RGB_Image>(pPixels, static_cast<int>(decoded.nWidth),
                                                  static_cast<int>(decoded.nHeight), 4);
    picture->alloc_array = 1;  // the image deletes them
    return picture;
}

}  // namespace platform
