// Selection: the device list's chosen line.
#include "platform/access/module/Interfaces.h"

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/ObjectKinds.h"

namespace platform::access {
namespace {

gboolean AddSelection(AtkSelection* pSelection, gint nIndex) {
    const Node& node = NodeOf(pSelection);
    if (!TakesInput(node) || nIndex < 0 || nIndex >= static_cast<gint>(node.children.size())) {
        return FALSE;
    }
    node.pTree->Host().SelectItem(node.hWnd, nIndex);
    return TRUE;
}

AtkObject* RefSelection(AtkSelection* pSelection, gint nSelection) {
    const Node& node = NodeOf(pSelection);
    const int nLine = SelectedLine(node);
    if (nSelection != 0 || nLine < 0 || nLine >= static_cast<int>(node.children.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(node.children[static_cast<size_t>(nLine)]));
}

gint SelectionCount(AtkSelection* pSelection) {
    return SelectedLine(NodeOf(pSelection)) >= 0 ? 1 : 0;
}

gboolean IsChildSelected(AtkSelection* pSelection, gint nIndex) {
    return SelectedLine(NodeOf(pSelection)) == nIndex && nIndex >= 0;
}

}  // namespace

int SelectedLine(const Node& node) {
    return IsGone(node) ? -1 : node.pTree->Host().SelectedItem(node.hWnd);
}

void SelectionInit(gpointer pInterface, gpointer) {
    auto* pSelection = static_cast<AtkSelectionIface*>(pInterface);
    pSelection->add_selection = AddSelection;
    pSelection->ref_selection = RefSelection;
    pSelection->get_selection_count = SelectionCount;
    pSelection->is_child_selected = IsChildSelected;
}

}  // namespace platform::access
