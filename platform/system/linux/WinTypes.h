// The Windows integer types and handles that the finder's code is written in.
// Sizes are the Windows ones, so records and messages keep their documented layout.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HINSTANCE = void*;

namespace platform {
class NativeWindow;
}

// A window handle names one native window of the toolkit stand-in.
using HWND = platform::NativeWindow*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// The show commands, which ShowWindow takes and the shell passes on to what it starts.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
