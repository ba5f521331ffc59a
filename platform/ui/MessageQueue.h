// MSG and PostMessageA.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/ui/linux/MessageQueue.h"
#endif
