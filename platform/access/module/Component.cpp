// Component: where an object is on the screen, from its widget.
#include "platform/access/module/Interfaces.h"

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"

namespace platform::access {

void ExtentsOf(AtkComponent* pComponent, gint* pX, gint* pY, gint* pW, gint* pH,
               AtkCoordType coords) {
    *pX = *pY = *pW = *pH = -1;
    const Node& node = NodeOf(pComponent);
    if (IsGone(node)) {
        return;
    }
    Fl_Widget* pWidget = node.pTree->Host().WidgetOf(node.hWnd);
    if (pWidget == nullptr) {
        return;
    }
    Fl_Window* pWindow = pWidget->as_window() != nullptr ? pWidget->as_window() : pWidget->window();
    const bool bDialog = pWidget == pWindow;
    *pX = bDialog ? 0 : pWidget->x();
    *pY = bDialog ? 0 : pWidget->y();
    *pW = pWidget->w();
    *pH = pWidget->h();
    if (coords == ATK_XY_SCREEN) {
        *pX += pWindow->x_root();
        *pY += pWindow->y_root();
    }
}

void ComponentInit(gpointer pInterface, gpointer) {
    static_cast<AtkComponentIface*>(pInterface)->get_extents = ExtentsOf;
}

}  // namespace platform::access
