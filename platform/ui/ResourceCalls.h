// LoadIconW, LoadStringA and the resource records: USER32 on Windows, the stand-in's
// elsewhere.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/ui/linux/Resources.h"
#endif
