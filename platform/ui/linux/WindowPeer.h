// What a native window tells the part that draws it. The toolkit's windows keep their
// state themselves; a peer (the FLTK backend, or nothing in headless tests) mirrors it on
// screen. Peers never call back into the finder's code directly: user input reaches it
// as messages.
#pragma once

#include "platform/system/WinTypes.h"

namespace platform {

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void TextChanged() {}
    virtual void StateChanged() {}  // enabled, visible or default-button state
    virtual void SelectionChanged() {}
    virtual void ScrollChanged() {}
    virtual void ItemsChanged() {}
    virtual void Focus() {}
    virtual void Moved() {}
    // Lines of text the window shows whole; one for a window that is not drawn.
    virtual int VisibleLines() const { return 1; }
    virtual void IconChanged() {}
};

}  // namespace platform
