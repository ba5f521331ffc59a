// GetTickCount: milliseconds since the system started, wrapping at 2^32.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/os/linux/TickCount.h"
#endif
