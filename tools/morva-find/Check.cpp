/*
 * Turns the outcome of one search into the text and state of a monitoring check. A failure text
 * decides first, then the baseline's counts, and without a baseline whether anything answered. The
 * thresholds are tested after that, on the number of listed devices. The output is then built from
 * left to right: state, text, performance data, and a line for each difference.
 */
#include "Check.h"

#include <cstdio>

#include "discovery/DeviceText.h"

namespace {

const char* StateName(CheckState state) {
    switch (state) {
        case CheckState::Ok:
            return "OK";
        case CheckState::Warning:
            return "WARNING";
        case CheckState::Critical:
            return "CRITICAL";
        case CheckState::Unknown:
            // Leaves the switch for the shared return, so a value outside the enum also reads
            // UNKNOWN.
            break;
    }
    return "UNKNOWN";
}

std::string Seconds(double dSeconds) {
    char szSeconds[32];
    std::snprintf(szSeconds, sizeof szSeconds, "%.2f", dSeconds);
    return szSeconds;
}

// The text after the line's dash: a device count and what differs.
std::string Counted(size_t nCount, const char* pszOne, const char* pszMany) {
    return std::to_string(nCount) + " " + (nCount == 1 ? pszOne : pszMany);
}

}  // namespace

CheckResult CheckOf(const CheckInput& input) {
    const BaselineComparison* pBaseline = input.pBaseline;
    // Without a baseline an empty set of counts stands in, so nDiffering can be computed without a
    // null test; the branches that print counts test pBaseline themselves.
    const BaselineCounts counts = pBaseline != nullptr ? pBaseline->Counts() : BaselineCounts{};
    const auto count = [&](BaselineStatus status) { return counts[status]; };
    const size_t nDiffering =
        count(BaselineStatus::New) + count(BaselineStatus::Moved) + count(BaselineStatus::Changed);
    const size_t nListed = input.listed.size();
    const auto nDevices = static_cast<double>(nListed);

    CheckState state = CheckState::Ok;
    std::string text;
    if (!input.failure.empty()) {
        state = CheckState::Unknown;
        text = input.failure;
    } else if (pBaseline != nullptr) {
        // One missing device outweighs any number of other differences: 2 moved give WARNING, 2
        // moved and 1 missing give CRITICAL.
        state = count(BaselineStatus::Missing) > 0 ? CheckState::Critical
                : nDiffering > 0                   ? CheckState::Warning
                                                   : CheckState::Ok;
        text = Counted(nListed, "device", "devices") + " against " +
               ShownInLine(input.pszBaselineFile) + ": " +
               std::to_string(count(BaselineStatus::Missing)) + " missing, " +
               std::to_string(count(BaselineStatus::New)) + " new, " +
               std::to_string(count(BaselineStatus::Moved)) + " moved, " +
               std::to_string(count(BaselineStatus::Changed)) + " changed";
    } else {
        // With nothing to compare against, an empty listing is already CRITICAL, even with no
        // threshold given.
        state = nListed > 0 ? CheckState::Ok : CheckState::Critical;
        text = nListed > 0 ? Counted(nListed, "device answered", "devices answered")
                           : "no device answered";
    }
    // The thresholds raise the state, never lower it.
    if (state != CheckState::Unknown) {
        // Critical is tested first, so a count that both ranges alert on ends CRITICAL. With
        // warning "10:" and critical "5:", 7 devices give WARNING and 4 give CRITICAL. The warning
        // range replaces only Ok, which keeps a CRITICAL that came from a missing device.
        if (input.pCritical != nullptr && input.pCritical->Alerts(nDevices)) {
            state = CheckState::Critical;
        } else if (input.pWarning != nullptr && input.pWarning->Alerts(nDevices) &&
                   state == CheckState::Ok) {
            state = CheckState::Warning;
        }
    }
    // Performance data follows the bar as value;warn;crit;min;max. With the ranges above, 4
    // devices give "devices=4;10:;5:;0;". A threshold not given leaves its place empty, so the
    // later ones keep their position.
    std::string line = std::string("MORVA ") + StateName(state) + " - " + text +
                       " | devices=" + std::to_string(nListed) + ";" +
                       (input.pWarning != nullptr ? input.pWarning->text : "") + ";" +
                       (input.pCritical != nullptr ? input.pCritical->text : "") + ";0;";
    if (pBaseline != nullptr) {
        for (const BaselineStatus status : {BaselineStatus::Missing, BaselineStatus::New,
                                            BaselineStatus::Moved, BaselineStatus::Changed}) {
            line += std::string(" ") + BaselineStatusName(status) + "=" +
                    std::to_string(count(status)) + ";;;0;";
        }
    }
    // The line feed ends the status line; what is appended after it is long output.
    line += " time=" + Seconds(input.dSeconds) + "s;;;0;\n";
    // The long output: each difference, a line.
    if (pBaseline != nullptr && input.failure.empty()) {
        // Both lists run in parallel: entry i of the comparison belongs to listed device i. The
        // second bound stops the loop if the search's list is the shorter one.
        for (size_t i = 0; i < pBaseline->listed.size() && i < nListed; ++i) {
            const BaselineStatus status = pBaseline->listed[i].status;
            if (status != BaselineStatus::Same) {
                const Device device = DeviceOf(input.listed[i]);
                line += std::string(BaselineStatusName(status)) + ": " + SerialShown(device) +
                        " at " + ShownInLine(device.ipv4Address.c_str()) + "\n";
            }
        }
        // Missing devices have no entry in the search's list, so they come from the comparison's
        // own records.
        for (const Device* pMissing : pBaseline->missing) {
            line += "missing: " + SerialShown(*pMissing) + "\n";
        }
    }
    return {state, line};
}

std::string UnknownCheckLine(const std::string& why) {
    return "MORVA UNKNOWN - " + ShownInLine(why.c_str()) + "\n";
}
