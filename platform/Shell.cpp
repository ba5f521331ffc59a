#include "Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// The opener runs as a grandchild: the child that starts it ends at once and is reaped
// here, so the opener belongs to init and never becomes a zombie of ours.
bool SpawnXdgOpen(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        char szProgram[] = "xdg-open";
        char* argv[] = {szProgram, const_cast<char*>(url.c_str()), nullptr};
        pid_t opener = 0;
        _exit(posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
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

intptr_t ShellExecuteA(HWND /*hWnd*/, const char* /*pszOperation*/, const char* pszFile,
                       const char* /*pszParameters*/, const char* /*pszDirectory*/,
                       int /*nShowCmd*/) {
    if (pszFile == nullptr) {
        return 2;  // ERROR_FILE_NOT_FOUND
    }
    return platform::g_opener(pszFile) ? 42 : 2;
}
