/*
 * Pairs the devices of a search with those of a saved list by identity, gives each pair a status,
 * and gathers the saved devices that found no partner. CompareWithBaseline builds the result; the
 * counts, the test for differences and the previous values are all derived from it later. The
 * matches point into the caller's baseline vector, which must therefore outlive the result and
 * stay unmodified.
 */
#include "Baseline.h"

#include <string>
#include <unordered_map>

BaselineCounts BaselineComparison::Counts() const {
    BaselineCounts counts;
    for (const BaselineMatch& match : listed) {
        ++counts.nByStatus[static_cast<int>(match.status)];
    }
    // Missing devices have no entry in listed, so their number comes from the other vector. With 3
    // same, 1 new and 2 missing, the counts add up to 6 although listed holds 4.
    counts.nByStatus[static_cast<int>(BaselineStatus::Missing)] = missing.size();
    return counts;
}

bool BaselineComparison::Differs() const {
    if (!missing.empty()) {
        return true;
    }
    for (const BaselineMatch& match : listed) {
        if (match.status != BaselineStatus::Same) {
            return true;
        }
    }
    return false;
}

BaselineComparison CompareWithBaseline(const std::vector<ListedDevice>& listed,
                                       const std::vector<Device>& baseline) {
    std::unordered_map<std::string, size_t> byIdentity;
    for (size_t i = 0; i < baseline.size(); ++i) {
        // emplace keeps the first index when an identity occurs twice; a later duplicate can never
        // be matched and ends up missing.
        byIdentity.emplace(IdentityOf(baseline[i]), i);
    }
    BaselineComparison comparison;
    comparison.listed.reserve(listed.size());
    std::vector<bool> matched(baseline.size(), false);
    for (const ListedDevice& one : listed) {
        const Device device = DeviceOf(one);
        BaselineMatch match;
        const auto it = byIdentity.find(IdentityOf(device));
        // Each baseline device is used once. A second listed device with the same identity keeps
        // the defaults of BaselineMatch: status New and no baseline pointer.
        if (it != byIdentity.end() && !matched[it->second]) {
            matched[it->second] = true;
            const Device& old = baseline[it->second];
            match.pBaseline = &old;
            match.changes = ChangesBetween(old, device);
            // Moved takes precedence over Changed, but the changes stay in the match, so
            // PreviousOf can still give both.
            match.status = MovedBetween(old, device) ? BaselineStatus::Moved
                           : !match.changes.empty()  ? BaselineStatus::Changed
                                                     : BaselineStatus::Same;
        }
        comparison.listed.push_back(std::move(match));
    }
    for (size_t i = 0; i < baseline.size(); ++i) {
        if (!matched[i]) {
            comparison.missing.push_back(&baseline[i]);
        }
    }
    return comparison;
}

std::vector<FieldChange> PreviousOf(const BaselineMatch& match) {
    std::vector<FieldChange> previous;
    if (match.status == BaselineStatus::Moved) {
        // pBaseline is set whenever the status is Moved, so it needs no null check here.
        previous.push_back({&AddressField(), match.pBaseline->ipv4Address});
    }
    previous.insert(previous.end(), match.changes.begin(), match.changes.end());
    return previous;
}

const char* BaselineStatusName(BaselineStatus status) {
    switch (status) {
        case BaselineStatus::Same:
            return "same";
        case BaselineStatus::New:
            return "new";
        case BaselineStatus::Moved:
            return "moved";
        case BaselineStatus::Changed:
            return "changed";
        case BaselineStatus::Missing:
            break;
    }
    return "missing";
}
