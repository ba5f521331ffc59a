#include "platform/os/NamedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/NamedFileOpen.h"

namespace platform {

bool ReadNamedFile(const char* pszArgument, size_t nMostBytes, std::string& bytes,
                   std::string& reason) {
    FILE* pFile = OpenNamedFile(pszArgument, reason);
    if (pFile == nullptr) {
        return false;
    }
    bytes.clear();
    char buffer[65536];
    size_t nRead = 0;
    bool bTooLong = false;
    while (!bTooLong && (nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) {
        bTooLong = nRead > nMostBytes - bytes.size();
        if (!bTooLong) {
            bytes.append(buffer, nRead);
        }
    }
    // A folder that opened fails its first read (EISDIR).
    const bool bRead = !bTooLong && std::ferror(pFile) == 0;
    reason = bTooLong ? "longer than " + std::to_string(nMostBytes) + " bytes"
             : bRead  ? ""
                      : std::strerror(errno);
    std::fclose(pFile);
    return bRead;
}

}  // namespace platform
