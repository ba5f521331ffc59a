// The standard streams of a command-line program.
#pragma once

#include <cstdio>

namespace platform {

// True when the stream is a terminal (a console on Windows), where a line rewritten in
// place makes sense.
bool IsTerminal(FILE* pStream);

// True when text printed to standard output should be UTF-8 (the program's own text is
// Windows-1252 and is converted then).
bool OutputIsUtf8();

// A standard stream that is closed at start would be taken by the first file or socket
// the program opens, and the report written into it: each gets the null device. Returns
// false when standard output was closed: the report has nowhere to go.
bool OpenClosedStandardStreams();

}  // namespace platform
