// Puts the system's user interface in place before the first dialog is made.
#pragma once

namespace platform {

// False when the program cannot show windows (on Linux: no display to open).
bool StartUserInterface();
// Why it cannot, in the user's terms, for a program to print after its name.
const char* NoUserInterfaceReason();

}  // namespace platform
