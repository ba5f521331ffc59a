#include <cerrno>
#include <cstring>

#include "platform/os/NamedFileOpen.h"

namespace platform {

FILE* OpenNamedFile(const char* pszArgument, std::string& reason) {
    FILE* pFile = std::fopen(pszArgument, "rb");
    if (pFile == nullptr) {
        reason = std::strerror(errno);
    }
    return pFile;
}

}  // namespace platform
