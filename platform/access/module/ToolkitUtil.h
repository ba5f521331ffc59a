// What ATK asks of a toolkit: the root object, the toolkit's name, and global event
// listeners. The bridge listens to every object's signals through these ("window:create",
// "Gtk:AtkObject:state-change", ...): each becomes an emission hook on the signal of the
// type named, our dialog type for the window events.
#pragma once

// The stand-in's Windows types first: GLib defines TRUE and FALSE as macros.
#include "platform/system/WinTypes.h"

#include <atk/atk.h>

namespace platform::access {

// Puts our answers into ATK's utility class; the root is asked for when the bridge needs it.
void InstallToolkitUtil(AtkObject* pRoot);
// The tree is about to go: ATK has no root until another is installed.
void ClearToolkitRoot();

}  // namespace platform::access
