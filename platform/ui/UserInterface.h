// Puts the system's user interface in place before the first dialog is made.
#pragma once

namespace platform {

// False when the program cannot show windows (on Linux: no display to open).
bool StartUserInterface();
// Why it cannot, in the user's terms, for a program to print after its name.
const char* NoUserInterfaceReason();

// Why the program does not start (its command line refused), where its user sees it: on
// standard error, and on Linux, when standard error is no terminal (a desktop entry's
// launch throws it away) and a display can be opened, also in a small window of the
// program's own under the heading, until the user closes it. On Windows as PrintForUser
// says: the console, else a message box. The heading is UTF-8; the text is printed as it
// is and shown as UTF-8.
void TellWhyNotStarted(const char* pszHeading, const char* pszText);

}  // namespace platform
