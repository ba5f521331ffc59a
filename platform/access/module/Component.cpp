// Component: where an object is on the screen, as the host says.
#include "platform/access/module/Interfaces.h"

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"

namespace platform::access {

// All four values stay -1 when the window is gone or the host gives no box. A list's line carries
// the list's handle and so answers with the list's box. Coordinates other than ATK_XY_SCREEN reach
// the host as false.
void ExtentsOf(AtkComponent* pComponent, gint* pX, gint* pY, gint* pW, gint* pH,
               AtkCoordType coords) {
    *pX = *pY = *pW = *pH = -1;
    const Node& node = NodeOf(pComponent);
    if (IsGone(node)) {
        return;
    }
    ScreenBox box;
    if (!node.pTree->Host().BoxOf(node.hWnd, coords == ATK_XY_SCREEN, box)) {
        return;
    }
    *pX = box.x;
    *pY = box.y;
    *pW = box.nWidth;
    *pH = box.nHeight;
}

void ComponentInit(gpointer pInterface, gpointer) {
    static_cast<AtkComponentIface*>(pInterface)->get_extents = ExtentsOf;
}

}  // namespace platform::access
