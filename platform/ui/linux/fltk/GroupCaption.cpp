/*
 * Resizes a caption to its text at each paint, within a fixed maximum width.
 */
#include "platform/ui/linux/fltk/GroupCaption.h"

#include <algorithm>

namespace platform {

GroupCaption::GroupCaption(int x, int y, int nMaxWidth, int h)
    : Fl_Box(x, y, 0, h), m_nMaxWidth(nMaxWidth) {
    box(FL_FLAT_BOX);
    align(FL_ALIGN_CENTER);
}

void GroupCaption::draw() {
    int nWidth = 0, nHeight = 0;
    // Without text the width stays 0, so the box covers none of the frame.
    if (label() != nullptr && *label() != '\0') {
        measure_label(nWidth, nHeight);
        nWidth += 6;
    }
    size(std::min(nWidth, m_nMaxWidth), h());
    Fl_Box::draw();
}

}  // namespace platform
