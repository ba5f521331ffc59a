// The standard streams of a command-line program.
#pragma once

#include <cstdio>

namespace platform {

// True when the stream is a terminal (a console on Windows), where a line rewritten in
// place makes sense.
bool IsTerminal(FILE* pStream);

// True when text printed to standard output should be UTF-8 (the program's own text is
// Windows-1252 and is converted then). On Windows the console's output code page is
// switched to UTF-8 for as long as the program runs (also when only standard error leads
// to it: the program's own messages are UTF-8 too): it is put back when the program
// exits, also by Ctrl+C, Ctrl+Break or the console being closed.
bool OutputIsUtf8();

// True when standard output is a pipe (or socket) whose reader has closed it: a program
// that prints only now and then (morva-find --watch) learns that it writes for no one
// before it has a line to write.
bool OutputReaderGone();

// From here on a write to a pipe whose reader has gone fails (EPIPE) instead of ending
// the program (SIGPIPE on Linux; Windows has no such signal): the program says so and
// ends with its own status.
void ReportClosedPipeAsError();

// Standard output takes the program's bytes as they are. On Windows a stream in text
// mode writes CR before every LF, so the CR LF that ends a CSV row would arrive as
// CR CR LF; JSON and CSV are written through a binary stream.
void UseBinaryOutput();

// A standard stream that is closed at start would be taken by the first file or socket
// the program opens, and the report written into it: each gets the null device. Returns
// false when standard output was closed: the report has nowhere to go.
bool OpenClosedStandardStreams();

// What a window program says about its command line (--help, --version, a refusal):
// on standard output (or error) where that leads somewhere. On Windows a program started
// from Explorer has neither: the text then goes to the console of the command prompt that
// started it, or, without one, into a message box. False when the stream took the text
// and could not write it (a full disk): the caller says so, as `ls --help` does.
bool PrintForUser(const char* pszText, bool bError);

}  // namespace platform
