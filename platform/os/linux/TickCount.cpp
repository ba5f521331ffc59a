/*
 * Answers from the monotonic clock, which changes to the wall clock do not set back, unless
 * SetTickSource has installed a source. The pointer is only borrowed: a source must outlive its
 * time in place.
 */
#include "platform/os/TickCount.h"

#include <ctime>

namespace platform {
namespace {

TickSource* g_pTickSource = nullptr;

}  // namespace

TickSource* SetTickSource(TickSource* pSource) {
    TickSource* pPrevious = g_pTickSource;
    g_pTickSource = pSource;
    return pPrevious;
}

}  // namespace platform

DWORD GetTickCount() {
    if (platform::g_pTickSource != nullptr) {
        return platform::g_pTickSource->Now();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncation to 32 bits is the wrap.
    const unsigned long long nMs = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                                   static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    return static_cast<DWORD>(nMs);
}
