// The program's resources: LoadIconW and LoadStringA, by the user's interface language.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/linux/Resources.h"
#endif
