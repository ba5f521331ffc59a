/*
 * Reads a threshold text into two optional bounds and tests a value against them; an absent bound
 * sets no limit.
 */
#include "CheckRange.h"

#include <cstdlib>

namespace {

// A number of the range syntax, whole or with a point.
std::optional<double> NumberOf(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* pEnd = nullptr;
    const double dValue = std::strtod(text.c_str(), &pEnd);
    // strtod alone would also take "1e3", "inf" or leading blanks, which the character test
    // refuses; the end pointer refuses leftovers, as in "1-2".
    if (pEnd != text.c_str() + text.size() ||
        text.find_first_not_of("0123456789.-") != std::string::npos) {
        return std::nullopt;
    }
    return dValue;
}

}  // namespace

bool CheckRange::Alerts(double dValue) const {
    // Both bounds belong to the range: "10:20" stays quiet at 10 and at 20, while "@10:20" alerts
    // at both.
    const bool bInRange = (!dLow || dValue >= *dLow) && (!dHigh || dValue <= *dHigh);
    return bInside ? bInRange : !bInRange;
}

std::optional<CheckRange> ParseCheckRange(const std::string& text) {
    CheckRange range;
    range.text = text;
    std::string rest = text;
    if (!rest.empty() && rest[0] == '@') {
        range.bInside = true;
        rest.erase(0, 1);
    }
    const size_t nColon = rest.find(':');
    if (nColon == std::string::npos) {
        range.dLow = 0.0;
        range.dHigh = NumberOf(rest);
        return range.dHigh ? std::optional<CheckRange>(range) : std::nullopt;
    }
    const std::string low = rest.substr(0, nColon);
    const std::string high = rest.substr(nColon + 1);
    // Only "~" leaves the low side open; an empty one, as in ":10", is refused.
    if (low != "~") {
        range.dLow = NumberOf(low);
        if (!range.dLow) {
            return std::nullopt;
        }
    }
    if (!high.empty()) {
        range.dHigh = NumberOf(high);
        // "20:10" is refused, "5:5" is accepted.
        if (!range.dHigh || (range.dLow && *range.dHigh < *range.dLow)) {
            return std::nullopt;
        }
    }
    return range;
}
