#include "platform/ui/KeepResponsive.h"

#include <windows.h>

namespace platform {
namespace {

constexpr DWORD kIntervalMs = 50;
// A window whose WM_PAINT does not validate would be painted for ever: a bound.
constexpr int kMostPaints = 32;

}  // namespace

void KeepResponsive() {
    static DWORD dwLast = GetTickCount() - kIntervalMs;
    if (GetTickCount() - dwLast < kIntervalMs) {
        return;
    }
    dwLast = GetTickCount();
    MSG msg;
    // PM_QS_SENDMESSAGE answers the sent messages inside the call; PM_QS_PAINT takes
    // WM_PAINT alone: input and posted messages stay queued.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    for (int i = 0; i < kMostPaints && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT);
         ++i) {
        DispatchMessageW(&msg);
    }
}

}  // namespace platform
