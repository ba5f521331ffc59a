// The thresholds of --check (--warning, --critical): ranges in the syntax of the
// Monitoring Plugins Development Guidelines.
#pragma once

#include <optional>
#include <string>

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
