#include "platform/os/Console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {

bool PrintForUser(const char* pszText, bool bError) {
    FILE* pStream = bError ? stderr : stdout;
    return std::fputs(pszText, pStream) >= 0 && std::fflush(pStream) == 0 &&
           std::ferror(pStream) == 0;
}

// Linux streams write bytes as they are.
void UseBinaryOutput() {}

// A pipe without a reader polls as an error, a socket shut down as hung up; a file or a
// terminal as neither.
bool OutputReaderGone() {
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    return poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0;
}

void ReportClosedPipeAsError() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool IsTerminal(FILE* pStream) {
    return isatty(fileno(pStream)) == 1;
}

// By the locale, or, where the named locale is not installed, by its name (de_DE.UTF-8
// on a machine that only has C.UTF-8).
bool OutputIsUtf8() {
    // Only the character type matters here, and loading it alone keeps start-up quick.
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }
    for (const char* pszVariable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* pszValue = std::getenv(pszVariable);
        if (pszValue != nullptr && *pszValue != '\0') {
            return strcasestr(pszValue, "UTF-8") != nullptr ||
                   strcasestr(pszValue, "utf8") != nullptr;
        }
    }
    return false;
}

bool OpenClosedStandardStreams() {
    bool bOutputOpen = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this one.
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            bOutputOpen = bOutputOpen && fd != 1;
        }
    }
    return bOutputOpen;
}

}  // namespace platform
