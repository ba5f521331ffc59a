// GetTickCount: milliseconds since the system started, as an unsigned 32-bit value that
// wraps at 2^32 as Windows' does. Tests put a clock of their own in its place.
#pragma once

#include "platform/system/WinTypes.h"

namespace platform {

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual DWORD Now() = 0;
};

// Puts a clock in place and returns the one it replaces; none means the system clock.
TickSource* SetTickSource(TickSource* pSource);

}  // namespace platform

DWORD GetTickCount();
