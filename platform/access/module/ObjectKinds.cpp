/*
 * Defines the GObject types behind the tree's objects and what they answer to ATK. An abstract
 * base type holds the shared functions, and KindOf registers a subtype for each kind of object
 * with just the interfaces it needs. MakeObject ties an object to its Node both ways; from then on
 * calls from ATK reach the node through NodeOf and the host through the node's tree. The object
 * owns the node, which therefore lasts while anyone holds a reference, even after the window went.
 */
#include "platform/access/module/ObjectKinds.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>

#include "platform/access/module/AccessibleTree.h"
#include "platform/access/module/Interfaces.h"
#include "platform/text/Cp1252.h"

namespace platform::access {
namespace {

// The instance and class of every object of ours: an ATK object that knows its node.
struct Accessible {
    // Has to come first: the casts in NodeOf and MakeObject rely on an AtkObject pointer also
    // being a pointer to Accessible.
    AtkObject parent;
    Node* pNode;
};
struct AccessibleClass {
    AtkObjectClass parent;
};

GObjectClass* g_pBaseParent = nullptr;

gint CountChildren(AtkObject* pObject) {
    return static_cast<gint>(NodeOf(pObject).children.size());
}

// The caller gets a reference of its own to drop; an index outside the children gives nullptr.
AtkObject* RefChild(AtkObject* pObject, gint nIndex) {
    const auto& children = NodeOf(pObject).children;
    if (nIndex < 0 || nIndex >= static_cast<gint>(children.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(children[static_cast<size_t>(nIndex)]));
}

gint IndexInParent(AtkObject* pObject) {
    AtkObject* pParent = atk_object_get_parent(pObject);
    if (pParent == nullptr || IsGone(NodeOf(pObject))) {
        return -1;
    }
    const auto& siblings = NodeOf(pParent).children;
    const auto it = std::find(siblings.begin(), siblings.end(), pObject);
    return it != siblings.end() ? static_cast<gint>(it - siblings.begin()) : -1;
}

AtkStateSet* RefStates(AtkObject* pObject) {
    const Node& node = NodeOf(pObject);
    return node.pTree->StatesOf(node);
}

// The node is deleted here and not in Forget, because a client may go on asking an object after
// its window went.
void Finalize(GObject* pObject) {
    delete &NodeOf(pObject);
    g_pBaseParent->finalize(pObject);
}

// Runs for the base type alone, and the kinds inherit its table. Run for a kind, it would set
// g_pBaseParent to the base class itself, and Finalize would call itself without end.
void BaseClassInit(gpointer pClass, gpointer) {
    g_pBaseParent = G_OBJECT_CLASS(g_type_class_peek_parent(pClass));
    G_OBJECT_CLASS(pClass)->finalize = Finalize;
    auto* pAtk = ATK_OBJECT_CLASS(pClass);
    pAtk->get_name = NameOf;
    pAtk->get_n_children = CountChildren;
    pAtk->ref_child = RefChild;
    pAtk->get_index_in_parent = IndexInParent;
    pAtk->ref_state_set = RefStates;
}

struct Interface {
    GType type;
    GInterfaceInitFunc pfnInit;
};

GType BaseType() {
    static const GType type = g_type_register_static_simple(
        ATK_TYPE_OBJECT, "MorvaAccessible", sizeof(AccessibleClass), BaseClassInit,
        sizeof(Accessible), nullptr, G_TYPE_FLAG_ABSTRACT);
    return type;
}

GType RegisterKind(const char* pszName, std::initializer_list<Interface> interfaces) {
    const GType type =
        g_type_register_static_simple(BaseType(), pszName, sizeof(AccessibleClass), nullptr,
                                      sizeof(Accessible), nullptr, static_cast<GTypeFlags>(0));
    for (const Interface& interface : interfaces) {
        const GInterfaceInfo info = {interface.pfnInit, nullptr, nullptr};
        g_type_add_interface_static(type, interface.type, &info);
    }
    return type;
}

}  // namespace

// Also takes an object's interface pointers, such as AtkAction, which are the same address. The
// object has to come from MakeObject, which sets pNode.
Node& NodeOf(gpointer pObject) {
    return *reinterpret_cast<Accessible*>(pObject)->pNode;
}

bool IsRoot(const Node& node) {
    return node.hWnd == nullptr && node.pObject == node.pTree->Root();
}

// Forget's null hWnd marks a node as gone; the root has no window either and is told apart by its
// object.
bool IsGone(const Node& node) {
    return node.hWnd == nullptr && !IsRoot(node);
}

bool IsItem(const Node& node) {
    return node.nItem >= 0;
}

// Both the control and its dialog have to be enabled; a list's line is judged by its list.
bool TakesInput(const Node& node) {
    if (IsGone(node) || IsRoot(node)) {
        return false;
    }
    const AccessibilityHost& host = node.pTree->Host();
    HWND hWnd = node.hWnd;
    HWND hDialog = host.KindOf(hWnd) == WindowKind::Dialog ? hWnd : host.ParentOf(hWnd);
    return host.IsEnabled(hWnd) && host.IsEnabled(hDialog);
}

// The label is the sibling directly before hWnd, if that is a group box or a static text. In the
// order Static, Edit, Button, the edit gets the static, but the button gets nullptr, because the
// edit before it resets hLabel.
HWND LabelOf(const AccessibilityHost& host, HWND hWnd) {
    HWND hLabel = nullptr;
    for (HWND hChild : host.ChildrenOf(host.ParentOf(hWnd))) {
        if (hChild == hWnd) {
            return hLabel;
        }
        const WindowKind kind = host.KindOf(hChild);
        hLabel = kind == WindowKind::GroupBox || kind == WindowKind::Static ? hChild : nullptr;
    }
    return nullptr;
}

// The pointer leads into node.name and holds until the next call for the same object or the
// object's end. An edit is named by its label, since its own text is its content.
const char* NameOf(AtkObject* pObject) {
    Node& node = NodeOf(pObject);
    if (IsGone(node)) {
        return nullptr;
    }
    if (IsRoot(node)) {
        node.name = program_invocation_short_name;
        return node.name.c_str();
    }
    const AccessibilityHost& host = node.pTree->Host();
    const WindowKind kind = host.KindOf(node.hWnd);
    if (IsItem(node)) {
        const std::vector<std::string> items = host.ItemsOf(node.hWnd);
        node.name = node.nItem < static_cast<int>(items.size())
                        ? Cp1252ToUtf8(items[static_cast<size_t>(node.nItem)])
                        : std::string();
    } else if (kind == WindowKind::Picture) {
        node.name = host.ImageName(node.hWnd);
    } else if (kind == WindowKind::Edit || kind == WindowKind::ListBox) {
        HWND hLabel = LabelOf(host, node.hWnd);
        node.name = hLabel != nullptr ? Cp1252ToUtf8(host.TextOf(hLabel)) : std::string();
    } else {
        node.name = Cp1252ToUtf8(host.TextOf(node.hWnd));
    }
    return node.name.c_str();
}

// AtkWindow gets no table to fill, but it brings the activate, deactivate, create and destroy
// signals that the tree emits on dialogs.
GType DialogObjectType() {
    static const GType type = RegisterKind(
        "MorvaDialog", {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_WINDOW, nullptr}});
    return type;
}

// The first call registers all kinds. bItem is tested before the host is asked, as a line's handle
// is its list's and would give the list's kind.
ObjectKind KindOf(const AccessibilityHost& host, HWND hWnd, bool bItem) {
    static const ObjectKind application = {RegisterKind("MorvaApplication", {}),
                                           ATK_ROLE_APPLICATION};
    static const ObjectKind dialog = {DialogObjectType(), ATK_ROLE_DIALOG};
    static const ObjectKind label = {
        RegisterKind("MorvaLabel", {{ATK_TYPE_COMPONENT, ComponentInit}}), ATK_ROLE_LABEL};
    static const ObjectKind button = {
        RegisterKind("MorvaButton",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_ACTION, ActionInit}}),
        ATK_ROLE_PUSH_BUTTON};
    static const ObjectKind image = {
        RegisterKind("MorvaImage",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_IMAGE, ImageInit}}),
        ATK_ROLE_IMAGE};
    static const ObjectKind report = {
        RegisterKind("MorvaReport",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_TEXT, TextInit}}),
        ATK_ROLE_TEXT};
    static const ObjectKind list = {
        RegisterKind("MorvaList",
                     {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_SELECTION, SelectionInit}}),
        ATK_ROLE_LIST};
    static const ObjectKind item = {
        RegisterKind("MorvaListItem", {{ATK_TYPE_COMPONENT, ComponentInit}}), ATK_ROLE_LIST_ITEM};
    if (hWnd == nullptr) {
        return application;
    }
    if (bItem) {
        return item;
    }
    switch (host.KindOf(hWnd)) {
        case WindowKind::Dialog:
            return dialog;
        case WindowKind::Button:
            return button;
        case WindowKind::Picture:
            return image;
        case WindowKind::Edit:
            return report;
        case WindowKind::ListBox:
            return list;
        case WindowKind::Static:
        case WindowKind::GroupBox:
            break;
    }
    return label;
}

// The new object's one reference goes to the caller. NodeOf works on the object just after pNode
// is set.
AtkObject* MakeObject(const ObjectKind& kind, Node* pNode) {
    auto* pObject = ATK_OBJECT(g_object_new(kind.type, nullptr));
    pNode->pObject = pObject;
    reinterpret_cast<Accessible*>(pObject)->pNode = pNode;
    atk_object_set_role(pObject, kind.role);
    return pObject;
}

}  // namespace platform::access
