// --baseline FILE: the search compared with a saved list of devices (BaselineReader.h
// reads it). Devices match by their identity (Device.h); each listed device is same, new,
// moved or changed, and every device of the list that did not answer is missing.
#pragma once

#include <cstddef>
#include <vector>

#include "Device.h"

enum class BaselineStatus { Same, New, Moved, Changed, Missing };

// What a listed device is against the baseline: pBaseline is the baseline's device, if
// any, and changes what differs in the fields whose change is "changed".
struct BaselineMatch {
    BaselineStatus status = BaselineStatus::New;
    const Device* pBaseline = nullptr;
    std::vector<FieldChange> changes;
};

// How many devices have each status, the missing ones included.
struct BaselineCounts {
    size_t nByStatus[5] = {};
    size_t operator[](BaselineStatus status) const { return nByStatus[static_cast<int>(status)]; }
};

struct BaselineComparison {
    std::vector<BaselineMatch> listed;   // one for each listed device, in order
    std::vector<const Device*> missing;  // the baseline's devices that did not answer
    bool Differs() const;
    BaselineCounts Counts() const;
};

BaselineComparison CompareWithBaseline(const std::vector<ListedDevice>& listed,
                                       const std::vector<Device>& baseline);

// What a moved or changed device had in the baseline, as the watch's previous gives it:
// the address before (moved), then each changed field's value before.
std::vector<FieldChange> PreviousOf(const BaselineMatch& match);

// "same", "new", "moved", "changed" or "missing", as JSON and CSV give it.
const char* BaselineStatusName(BaselineStatus status);
