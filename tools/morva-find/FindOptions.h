// morva-find's command line: the options only it has (--json, --csv, --verbose,
// --check-web, --baseline, --watch, --site), read by the shared table (discovery/CommandLine.h)
// before the search options both programs take.
#pragma once

#include <cstdint>
#include <string>

#include <optional>

#include "CheckRange.h"
#include "discovery/CommandLine.h"

struct FindCommandLine : CommandLine {
    bool bJson = false;
    bool bCsv = false;
    bool bVerbose = false;
    bool bCheckWeb = false;              // after the search, try each device's web page (port 80)
    std::string baselinePath;            // --baseline: the saved list to compare with, or empty
    uint32_t nWatchSeconds = 0;          // --watch: a round every this many seconds; 0: one search
    std::string site;                    // --site: the name every output gives, UTF-8; empty: none
    std::string prometheusPath;          // --prometheus: the metrics file to keep, or empty
    bool bCheck = false;                 // --check: a monitoring check's line and status
    std::optional<CheckRange> warning;   // --warning, on the device count
    std::optional<CheckRange> critical;  // --critical
};

// Its rows and texts; parse with a FindCommandLine, which its rows take.
const ProgramOptions& MorvaFindOptions();
