// Painting in the stand-in. The peers draw the controls themselves; what a window's own
// WM_PAINT handling draws into its paint context is kept on the window as a record of
// icons and places, for the peers and the tests to look at.
#pragma once

#include <vector>

#include "platform/ui/linux/NativeWindow.h"

namespace platform {

// A paint context: the window it paints and what has been drawn into it so far.
struct PaintContext {
    HWND hWnd;
    std::vector<PaintedIcon> icons;
};

}  // namespace platform

using HDC = platform::PaintContext*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// Opens a paint context for the window; what EndPaint closes becomes the window's picture.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* pPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* pPaint);
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
// Whether the window is minimised (ShowWindow with SW_MINIMIZE, until SW_RESTORE).
BOOL IsIconic(HWND hWnd);
// The client area in client coordinates: the stand-in's windows have no frame.
BOOL GetClientRect(HWND hWnd, RECT* pRect);
// The icon size, the one metric the program asks for: 32 pixels, as Windows at 96 DPI.
int GetSystemMetrics(int nIndex);
