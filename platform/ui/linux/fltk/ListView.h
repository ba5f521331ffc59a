// The device list on screen: keeps its selection when a click hits no line, and takes
// the keys a Windows list box takes (arrows, Home, End, Page Up, Page Down, a line's
// first letter), and shows its scroll bar as the list box's style asks.
#pragma once

#include <FL/Fl_Hold_Browser.H>

#include "platform/ui/linux/ListBoxWindow.h"

namespace platform {

class ListView : public Fl_Hold_Browser {
public:
    ListView(ListBoxWindow* hWnd, int x, int y, int w, int h, int nFontSize, int nScrollBarWidth);

    int handle(int event) override;
    void draw() override;

private:
    // The line (from 1) that a navigation key selects; 0 for other keys.
    int LineForKey();

    ListBoxWindow* m_hWnd;
};

}  // namespace platform
