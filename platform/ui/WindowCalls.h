// The window calls (SendMessageA, GetDlgItem, EnableWindow ...): USER32 on Windows, the stand-in's
// native windows elsewhere.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/ui/linux/NativeWindow.h"
#endif
