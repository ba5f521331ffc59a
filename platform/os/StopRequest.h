// Ctrl+C and its kin, for a program that runs until it is asked to stop (morva-find
// --watch): the request is noted, and the program ends after the line it is writing.
#pragma once

namespace platform {

// From here on Ctrl+C (SIGINT) and SIGTERM, on Windows Ctrl+C and Ctrl+Break (through the
// console control handler, which then puts back nothing itself: the program ends as
// usual, and its exit puts the console's code page back), note a stop instead of ending
// the program.
void CatchStopRequests();
// Whether a stop was asked for since.
bool StopRequested();

}  // namespace platform
