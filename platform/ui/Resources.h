// The program's resources in the resource language (platform/ui/ResourceLanguage.h): its
// strings and its icons for the small-icon places.
#pragma once

#include "platform/ui/ResourceCalls.h"

namespace platform {

// A string resource in the resource language that UseResourceLanguage picked, not by
// the system's own fallbacks, as the program's Windows-1252 text whatever the system's
// ANSI code page.
int LoadResourceString(UINT nId, char* pszBuffer, int nBufferMax);

// An icon group for the small-icon places (a title bar, the task switcher): on Windows
// the group's own small image at the size for a screen of nDpi (0: the system's), which
// Windows would otherwise shrink from the large one; on Linux the whole group, from which
// the window manager picks.
HICON LoadSmallIcon(UINT nId, UINT nDpi = 0);

}  // namespace platform
