// --check: one search as a check of Nagios, Icinga or Checkmk, as the Monitoring Plugins
// Development Guidelines give it: one line "MORVA OK - ...", WARNING, CRITICAL or UNKNOWN,
// with performance data, and the status 0, 1, 2 or 3. The line stays English, as
// monitoring systems read it; the differences against a baseline follow it, a line each
// (the plugin's long output).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Baseline.h"

// A threshold in the guidelines' range syntax: "10" (alert outside 0 to 10), "10:"
// (below 10), "~:10" (above 10), "10:20" (outside), "@10:20" (inside).
struct CheckRange {
    std::optional<double> dLow;   // none: minus infinity ("~")
    std::optional<double> dHigh;  // none: infinity
    bool bInside = false;         // "@": alert inside the range
    std::string text;             // as given, for the performance data

    // Whether the value is one to alert on.
    bool Alerts(double dValue) const;
};

// The range, or nothing when the text is none.
std::optional<CheckRange> ParseCheckRange(const std::string& text);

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
