// Painting a window: paint contexts, icons, the minimised state and the system's metrics.
// GDI and USER32 on Windows, the stand-in's record of what was painted elsewhere.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/ui/linux/Paint.h"
#endif
