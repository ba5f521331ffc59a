#include "platform/ui/UserInterface.h"

#include "platform/os/Console.h"
#include "platform/system/WinTypes.h"

namespace platform {

// Windows programs always have a desktop; the manifest asks for the version 6 common
// controls and per-monitor resolution awareness. A program started without a console
// gets none: what it prints goes where its standard streams were sent, if anywhere.
bool StartUserInterface() {
    return GetDesktopWindow() != nullptr;
}

const char* NoUserInterfaceReason() {
    return "cannot show its window: there is no desktop";
}

// A message box already comes when there is no console to print to.
void TellWhyNotStarted(const char*, const char* pszText) {
    PrintForUser(pszText, true);
}

}  // namespace platform
