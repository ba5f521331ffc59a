// The program file's resources in the resource language (platform/ui/ResourceLanguage.h): the
// system's loader would pick them by its own fallbacks, which need not agree with the
// dialogs' language.
#pragma once

#include <windows.h>

namespace platform {

// The resource language as a Windows language id.
WORD ResourceLanguageId();

// Where a bitmap's rendering at twice the resolution lives: its id plus this.
inline constexpr UINT kDoubleResolutionId = 1000;

// A picture resource (a PNG, of resource type "PNG") as a 32-bit DIB section with
// premultiplied alpha, as the static control draws it, for a screen of nDpi. From 150 %
// on, a picture that has a double-resolution rendering is drawn from it at the screen's
// scale, as on Linux. Loaded once and kept for the program's life; none when the program
// has no such picture.
HBITMAP LoadResourceBitmap(UINT nId, UINT nDpi);

// The screen resolution of a window: its monitor's, under per-monitor awareness.
UINT WindowDpi(HWND hWnd);
// GetSystemMetrics for a screen of nDpi (0: the system's).
int SystemMetricForDpi(int nIndex, UINT nDpi);

}  // namespace platform
