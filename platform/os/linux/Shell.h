// ShellExecuteA for the one thing the finder asks of the shell: open a URL in the
// desktop's default browser.
#pragma once

#include <string>

#include "platform/system/WinTypes.h"

// Starts `xdg-open URL` directly (no shell reads the URL) and leaves no zombie. Returns a
// value above 32 when the URL was handed over, as Windows does: the opener ended well or
// is still running after a moment (a browser in the foreground is not waited for); 31
// (SE_ERR_NOASSOC) when it could not be started or reported at once that it found no
// browser.
HINSTANCE ShellExecuteA(HWND hWnd, const char* pszOperation, const char* pszFile,
                        const char* pszParameters, const char* pszDirectory, int nShowCmd);

namespace platform {
// The seam: tests record the URL instead of starting a browser.
using UrlOpener = bool (*)(const std::string& url);
UrlOpener SetUrlOpener(UrlOpener opener);
}  // namespace platform
