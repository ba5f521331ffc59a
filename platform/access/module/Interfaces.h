// The ATK interfaces of the accessible objects, a file each: what a kind of control
// answers beyond ATK's object. Each Init fills an interface's table when GObject makes a
// kind's type (ObjectKinds.cpp).
#pragma once

// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/system/WinTypes.h"

#include <atk/atk.h>

namespace platform::access {

struct Node;

// Component (every control): where an object is on the screen.
void ComponentInit(gpointer pInterface, gpointer);
void ExtentsOf(AtkComponent* pComponent, gint* pX, gint* pY, gint* pW, gint* pH,
               AtkCoordType coords);

// Action (the push buttons): a click.
void ActionInit(gpointer pInterface, gpointer);

// Image (the logo): its description, size and place.
void ImageInit(gpointer pInterface, gpointer);

// Text (the report): characters, words and lines, the caret and the selection.
void TextInit(gpointer pInterface, gpointer);
// The character offset in the shown text of a byte offset in the control's own text.
int ShownCharacter(const Node& node, int nControlOffset);

// Selection (the device list): which line is chosen.
void SelectionInit(gpointer pInterface, gpointer);
// The list's selected line, -1 when none is (or the list went).
int SelectedLine(const Node& node);

}  // namespace platform::access
