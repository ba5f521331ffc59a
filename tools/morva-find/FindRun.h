// What morva-find runs once its command line is read and its baseline loaded: one search,
// or a watch of search rounds, each with the printer of its format. Each returns the exit
// status.
#pragma once

#include <vector>

#include "Device.h"
#include "FindOptions.h"

// bUtf8: the text report and lines go out in UTF-8 (else Windows-1252).
int RunSearch(FindCommandLine& options, const std::vector<Device>& baseline, bool bUtf8);
// Search rounds until Ctrl+C or SIGTERM, each round's events and messages as lines, every
// line flushed at once for a program that reads the pipe. The round being listened to
// when the stop comes ends at once; its events are not told.
int RunWatch(FindCommandLine& options, const std::vector<Device>& baseline, bool bUtf8);
