// Each system's way to open a file the user named (the room's own: os/NamedFile.h reads it).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The file opened for reading in binary, or null with the system's reason.
FILE* OpenNamedFile(const char* pszArgument, std::string& reason);

}  // namespace platform
