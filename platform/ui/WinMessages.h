// Window, control and notification messages with the values Windows gives them.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/ui/linux/WinMessages.h"
#endif
