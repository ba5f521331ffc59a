// The GObject side of the accessible objects: one type per kind of control, each with
// the ATK interfaces that kind answers (Interfaces.h), all on one abstract base that
// knows its node and answers ATK's questions about names, children and states.
#pragma once

// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/system/WinTypes.h"

#include <atk/atk.h>

namespace platform {
class AccessibilityHost;
}  // namespace platform

namespace platform::access {

struct Node;

// The node an ATK object of ours stands for.
Node& NodeOf(gpointer pObject);
// The application at the root of the tree.
bool IsRoot(const Node& node);
// An object whose window went (defunct).
bool IsGone(const Node& node);
// A line of a list.
bool IsItem(const Node& node);
// Whether the object takes input: its window and its dialog are enabled. A dialog's
// controls take none while its modal child runs (the dialog is disabled then), as
// Windows keeps every input from the owner of a modal dialog.
bool TakesInput(const Node& node);
// The control that names another: the group box or static text just before it, as
// Windows' accessibility names an edit or list box by the label before it.
HWND LabelOf(const AccessibilityHost& host, HWND hWnd);
// An object's name as ATK asks for it; kept alive in its node.
const char* NameOf(AtkObject* pObject);

// What an object of ours is: its type, with the interfaces its kind answers, and its role.
struct ObjectKind {
    GType type;
    AtkRole role;
};
// hWnd: none for the application; bItem: a line of the list hWnd.
ObjectKind KindOf(const AccessibilityHost& host, HWND hWnd, bool bItem);
// Our dialog type, which the window events are looked up on.
GType DialogObjectType();
// A new object of the kind, standing for the node (which it then owns).
AtkObject* MakeObject(const ObjectKind& kind, Node* pNode);

}  // namespace platform::access
