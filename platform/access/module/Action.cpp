// Action: a push button's click, done as the host's click on the button.
#include "platform/access/module/Interfaces.h"

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"

namespace platform::access {
namespace {

gint CountActions(AtkAction*) {
    return 1;
}

const gchar* ActionName(AtkAction*, gint nIndex) {
    return nIndex == 0 ? "click" : nullptr;
}

// A disabled button, a disabled dialog or a gone window refuses the click, so the host is not
// called with a null handle. TRUE means the click was passed on; the node is not read afterwards,
// in case the click closes the dialog.
gboolean DoAction(AtkAction* pAction, gint nIndex) {
    const Node& node = NodeOf(pAction);
    if (nIndex != 0 || !TakesInput(node)) {
        return FALSE;
    }
    node.pTree->Host().Click(node.hWnd);
    return TRUE;
}

}  // namespace

void ActionInit(gpointer pInterface, gpointer) {
    auto* pAction = static_cast<AtkActionIface*>(pInterface);
    pAction->get_n_actions = CountActions;
    pAction->get_name = ActionName;
    pAction->do_action = DoAction;
}

}  // namespace platform::access
