// The wait cursor: SetCursor and LoadCursorA.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/ui/linux/Cursor.h"
#endif
