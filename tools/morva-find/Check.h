// --check: one search as a check of Nagios, Icinga or Checkmk, as the Monitoring Plugins
// Development Guidelines give it: one line "MORVA OK - ...", WARNING, CRITICAL or UNKNOWN,
// with performance data, and the status 0, 1, 2 or 3. The line stays English, as
// monitoring systems read it; the differences against a baseline follow it, a line each
// (the plugin's long output).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Baseline.h"
#include "CheckRange.h"

enum class CheckState { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

struct CheckInput {
    const std::vector<ListedDevice>& listed;
    double dSeconds;                      // the search's time
    const BaselineComparison* pBaseline;  // --baseline, or null
    const char* pszBaselineFile;
    const CheckRange* pWarning;  // --warning on the device count, or null
    const CheckRange* pCritical;
    std::string failure;  // the search's first error, or a write that failed; empty: none
};

struct CheckResult {
    CheckState state;
    std::string text;  // the first line, then the long output's lines, each ending "\n"
};

CheckResult CheckOf(const CheckInput& input);
// "MORVA UNKNOWN - why\n": a check that could not run (a wrong command line, a bad file).
std::string UnknownCheckLine(const std::string& why);
