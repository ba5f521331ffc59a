// The program file's resources in the resource language (platform/UserLanguage.h): the
// system's loader would pick them by its own fallbacks, which need not agree with the
// dialogs' language.
#pragma once

#include <windows.h>

namespace platform {

// The resource language as a Windows language id.
WORD ResourceLanguageId();

// A bitmap resource as a DIB section, loaded once and kept for the program's life; none
// when the program has no such bitmap.
HBITMAP LoadResourceBitmap(UINT nId);

}  // namespace platform
