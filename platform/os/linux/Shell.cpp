#include "platform/os/Shell.h"

#include "platform/os/ShellCalls.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// How long the opener is watched: xdg-open that finds no browser says so at once; one
// that started a browser ends or hands over within this time, or runs the browser
// itself in the foreground, which is never waited for.
constexpr int kVerdictMs = 1500;
constexpr int kStepMs = 20;

// The opener runs as a grandchild: the child that starts it watches it for a moment,
// then ends and is reaped here, so the opener belongs to init and never becomes a zombie
// of ours. The child's status is the verdict: 0 for an open, 1 for a failure.
bool SpawnXdgOpen(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        char szProgram[] = "xdg-open";
        char* argv[] = {szProgram, const_cast<char*>(url.c_str()), nullptr};
        pid_t opener = 0;
        if (posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            _exit(1);
        }
        for (int nWaited = 0; nWaited < kVerdictMs; nWaited += kStepMs) {
            int nStatus = 0;
            if (waitpid(opener, &nStatus, WNOHANG) == opener) {
                _exit(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? 0 : 1);
            }
            poll(nullptr, 0, kStepMs);
        }
        _exit(0);  // still running: it has a browser in hand
    }
    int nStatus = 0;
    while (waitpid(child, &nStatus, 0) < 0) {
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

UrlOpener g_opener = SpawnXdgOpen;

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
    const UrlOpener previous = g_opener;
    g_opener = opener != nullptr ? opener : SpawnXdgOpen;
    return previous;
}

}  // namespace platform

namespace platform {

bool OpenInBrowser(HWND hOwner, const char* pszUrl) {
    return reinterpret_cast<intptr_t>(
               ShellExecuteA(hOwner, nullptr, pszUrl, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace platform

HINSTANCE ShellExecuteA(HWND /*hWnd*/, const char* /*pszOperation*/, const char* pszFile,
                        const char* /*pszParameters*/, const char* /*pszDirectory*/,
                        int /*nShowCmd*/) {
    // The result is a number in a handle's clothes, as on Windows.
    if (pszFile == nullptr) {
        return reinterpret_cast<HINSTANCE>(2);  // ERROR_FILE_NOT_FOUND
    }
    // SE_ERR_NOASSOC (31) when no browser could be started, as Windows says when nothing
    // is registered to open the URL.
    return reinterpret_cast<HINSTANCE>(platform::g_opener(pszFile) ? 42 : 31);
}
