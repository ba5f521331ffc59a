// The Windows integer types and handles: the system's own on Windows, the stand-in's elsewhere.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/system/linux/WinTypes.h"
#endif
