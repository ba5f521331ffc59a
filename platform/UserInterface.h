// Puts the system's user interface in place before the first dialog is made.
#pragma once

namespace platform {

// False when the program cannot show windows (on Linux: no display to open).
bool StartUserInterface();

}  // namespace platform
