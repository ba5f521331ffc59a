/*
 * Keeps posted messages in one first-in, first-out queue; TakeMessage removes the message it
 * copies out, and leaves msg untouched when there is none.
 */
#include "platform/ui/MessageQueue.h"

#include <deque>

namespace platform {
namespace {

std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

}  // namespace

bool TakeMessage(MSG& msg) {
    if (Queue().empty()) {
        return false;
    }
    msg = Queue().front();
    Queue().pop_front();
    return true;
}

}  // namespace platform

BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::Queue().push_back({hWnd, message, wParam, lParam});
    return TRUE;
}
