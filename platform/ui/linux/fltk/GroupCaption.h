// A group box's caption: it covers the frame's line just as wide as its text. It is
// measured when it is drawn, so that loading the font waits for the first paint.
#pragma once

#include <FL/Fl_Box.H>

namespace platform {

class GroupCaption : public Fl_Box {
public:
    GroupCaption(int x, int y, int nMaxWidth, int h);
    void draw() override;

private:
    int m_nMaxWidth;
};

}  // namespace platform
