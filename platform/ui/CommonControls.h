// InitCommonControlsEx: registers the common control classes before the first dialog.
#pragma once

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#else
#include "platform/ui/linux/CommonControls.h"
#endif
