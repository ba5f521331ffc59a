// Image: the logo, described by its name.
#include "platform/access/module/Interfaces.h"

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"

namespace platform::access {
namespace {

// The string belongs to the node and is replaced when the name is next asked for.
const gchar* ImageDescription(AtkImage* pImage) {
    return NameOf(ATK_OBJECT(pImage));
}

// ExtentsOf writes through all four pointers, so the unwanted place needs locals to go to. Once
// the logo's window is gone, the size is -1 by -1.
void ImageSize(AtkImage* pImage, gint* pW, gint* pH) {
    gint x = 0;
    gint y = 0;
    ExtentsOf(ATK_COMPONENT(pImage), &x, &y, pW, pH, ATK_XY_WINDOW);
}

void ImagePosition(AtkImage* pImage, gint* pX, gint* pY, AtkCoordType coords) {
    gint w = 0;
    gint h = 0;
    ExtentsOf(ATK_COMPONENT(pImage), pX, pY, &w, &h, coords);
}

}  // namespace

void ImageInit(gpointer pInterface, gpointer) {
    auto* pImage = static_cast<AtkImageIface*>(pInterface);
    pImage->get_image_description = ImageDescription;
    pImage->get_image_size = ImageSize;
    pImage->get_image_position = ImagePosition;
}

}  // namespace platform::access
