// The program's own PNG pictures (the logo) decoded without an imaging library: on
// Windows the imaging component and the OLE libraries it loads cost the first paint more
// than the decoding itself. Non-interlaced 8-bit RGB and RGBA, as the pictures are made
// (app/res/render.sh); anything else, or a damaged file, is refused, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Pixels top-down, four bytes each: red, green, blue and alpha (straight, not
// premultiplied).
struct RgbaImage {
    unsigned nWidth = 0;
    unsigned nHeight = 0;
    std::vector<uint8_t> pixels;
};

// False, with the image left empty, for bytes that are no such PNG.
bool DecodePng(const uint8_t* pPng, size_t cbPng, RgbaImage& image);

// The image at another size, each new pixel the average of the area of the old ones it
// covers, weighted by their opacity (as Windows' Fant scaler), so that soft edges keep
// their colour.
RgbaImage ScaledImage(const RgbaImage& image, unsigned nWidth, unsigned nHeight);

}  // namespace platform
