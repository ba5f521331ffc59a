// morva-finder's command line: the search options it shares with morva-find, for every
// search of its window (discovery/CommandLine.h); it has no options of its own.
#pragma once

#include "discovery/CommandLine.h"

const ProgramOptions& MorvaFinderOptions();
