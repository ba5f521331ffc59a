// A file the user named on the command line, read whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The bytes of the file the command-line argument names. On Windows the name is taken
// from the wide command line (the narrow argument has lost every letter that the ANSI
// code page has no byte for: "Anlage-Süd.json" in a Cyrillic one) and opened with
// _wfopen. False, with the system's reason, when it cannot be read: it is missing, a
// folder, or not ours to read; or when it holds more than nMostBytes (a device, a pipe
// or a file that never ends is read no further).
bool ReadNamedFile(const char* pszArgument, size_t nMostBytes, std::string& bytes,
                   std::string& reason);

// A command-line argument as the user typed it, in UTF-8: on Linux as it is; on Windows
// from the wide command line, since the narrow argument is in the ANSI code page (and has
// lost every letter that code page lacks).
std::string ArgumentInUtf8(const char* pszArgument);

// Makes bytes the whole content of the file the argument names, atomically: written into
// a new file in the same folder, readable to all (a monitoring agent that runs as another
// user reads it), flushed to the disk, then renamed over the file (on Windows MoveFileExW
// with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). A reader sees the old file
// or the new one, never a part. False, with the system's reason, when it cannot: the
// file is then as it was.
bool ReplaceNamedFile(const char* pszArgument, std::string_view bytes, std::string& reason);
// Whether the file's folder takes a new file (the one ReplaceNamedFile writes first):
// tried with a file made and removed at once. False, with the system's reason.
bool CanReplaceNamedFile(const char* pszArgument, std::string& reason);

}  // namespace platform
