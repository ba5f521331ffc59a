// The program's pictures as FLTK draws them, read by the same PNG reader as on Windows.
#pragma once

#include <FL/Fl_Image.H>

#include <memory>

#include "platform/ui/linux/Resources.h"

namespace platform {

// The picture's pixels, owned by the image; null for data that is no PNG of the program's
// kind.
std::unique_ptr<Fl_RGB_Image> DecodedPicture(const ImageResource& image);

}  // namespace platform
