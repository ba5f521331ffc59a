#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/NamedFile.h"
#include "platform/os/NamedFileOpen.h"

namespace platform {

FILE* OpenNamedFile(const char* pszArgument, std::string& reason) {
    FILE* pFile = std::fopen(pszArgument, "rb");
    if (pFile == nullptr) {
        reason = std::strerror(errno);
    }
    return pFile;
}

namespace {

// A new file in the folder of the named one ("FILE.XXXXXX"), readable to all, holding
// bytes, flushed; its path in newPath. False, with the system's reason; nothing is left.
bool WriteNewFileBeside(const char* pszArgument, std::string_view bytes, std::string& newPath,
                        std::string& reason) {
    newPath = std::string(pszArgument) + ".XXXXXX";
    const int fd = mkstemp(newPath.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // mkstemp makes it 0600: the monitoring agent reads it as another user.
    bool bWritten = fchmod(fd, 0644) == 0;
    for (size_t nDone = 0; bWritten && nDone < bytes.size();) {
        const ssize_t nWrote = write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (nWrote < 0 && errno == EINTR) {
            continue;
        }
        bWritten = nWrote > 0;
        nDone += bWritten ? static_cast<size_t>(nWrote) : 0;
    }
    bWritten = bWritten && fsync(fd) == 0;
    const int nError = errno;
    if (close(fd) != 0 || !bWritten) {
        reason = std::strerror(bWritten ? errno : nError);
        unlink(newPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string ArgumentInUtf8(const char* pszArgument) {
    return pszArgument;
}

bool ReplaceNamedFile(const char* pszArgument, std::string_view bytes, std::string& reason) {
    std::string newPath;
    if (!WriteNewFileBeside(pszArgument, bytes, newPath, reason)) {
        return false;
    }
    if (rename(newPath.c_str(), pszArgument) != 0) {
        reason = std::strerror(errno);
        unlink(newPath.c_str());
        return false;
    }
    return true;
}

bool CanReplaceNamedFile(const char* pszArgument, std::string& reason) {
    std::string newPath;
    if (!WriteNewFileBeside(pszArgument, {}, newPath, reason)) {
        return false;
    }
    unlink(newPath.c_str());
    return true;
}

}  // namespace platform
