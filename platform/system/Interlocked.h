// InterlockedExchangePointer.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/linux/Interlocked.h"
#endif
