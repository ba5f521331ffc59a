// morva-find's exit status, decided in one place for each mode.
#pragma once

#include <cstddef>

#include "Baseline.h"

inline constexpr int kExitFound = 0;         // devices answered; with --baseline: no difference
inline constexpr int kExitNoneFound = 1;     // no device answered; with --baseline: differences
inline constexpr int kExitCheckUnknown = 3;  // --check: the check could not run
inline constexpr int kExitTrouble = 2;       // the search failed, the output did not reach its
                                             // reader, or the command line or baseline was wrong

// What a single search ended with.
struct SearchOutcome {
    bool bOutputReached;                  // everything printed reached standard output
    int nErrors;                          // the search's errors, as its sink counted them
    size_t nDevices;                      // the devices listed
    const BaselineComparison* pBaseline;  // --baseline, or null
};

// 2 for trouble; against a baseline, whether anything differs, as diff's status does; else
// whether devices answered.
int SearchExitStatus(const SearchOutcome& outcome);

// A watch ends by Ctrl+C or SIGTERM (0), or when its reader has gone (2).
int WatchExitStatus(bool bOutputReached);
