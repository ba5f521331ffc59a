// ShellExecuteA, for opening a device's web page in the default browser.
#pragma once

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include "platform/os/linux/Shell.h"
#endif
