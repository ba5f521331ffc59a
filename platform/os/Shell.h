// Opening a device's web page in the user's default browser, on behalf of a dialog.
#pragma once

#include "platform/system/WinTypes.h"

namespace platform {

// Hands the URL (Windows-1252 text) to the shell; true when it was handed over. On
// Windows that is ShellExecuteExW with the dialog as owner, and without asynchronous
// hand-over: the finder ends as soon as the page is opened, and the shell's own work on
// a thread of this process would end with it. On Linux it is ShellExecuteA of the
// stand-in (xdg-open).
bool OpenInBrowser(HWND hOwner, const char* pszUrl);

}  // namespace platform
