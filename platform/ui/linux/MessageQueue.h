// The thread's message queue: PostMessageA puts a message at its end, the modal loops
// take messages from its front.
#pragma once

#include "platform/system/WinTypes.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform {
// Takes the oldest message; false when the queue is empty.
bool TakeMessage(MSG& msg);
}  // namespace platform
