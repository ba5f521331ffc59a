// A file the user named on the command line, read whole.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The bytes of the file the command-line argument names. On Windows the name is taken
// from the wide command line (the narrow argument has lost every letter that the ANSI
// code page has no byte for: "Anlage-Süd.json" in a Cyrillic one) and opened with
// _wfopen. False, with the system's reason, when it cannot be read: it is missing, a
// folder, or not ours to read; or when it holds more than nMostBytes (a device, a pipe
// or a file that never ends is read no further).
bool ReadNamedFile(const char* pszArgument, size_t nMostBytes, std::string& bytes,
                   std::string& reason);

}  // namespace platform
