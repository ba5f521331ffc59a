// The wait cursor, as SetCursor and LoadCursorA give it.
#pragma once

#include "platform/system/WinTypes.h"

struct CursorHandle;
using HCURSOR = const CursorHandle*;

inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(32514);

HCURSOR LoadCursorA(void* hInstance, const char* pszCursorName);
// Shows the cursor over the program's windows at once and returns the one it replaces.
HCURSOR SetCursor(HCURSOR hCursor);
