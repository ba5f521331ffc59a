// InterlockedExchangePointer.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/os/linux/Interlocked.h"
#endif
