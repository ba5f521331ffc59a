// --watch SECONDS: what changed from one search round to the next, as events. Devices are
// followed by their identity (Device.h); only the devices present are kept, never the
// rounds or the devices gone, so memory stays flat however long it watches.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "Device.h"

struct WatchEvent {
    enum class Kind { Appeared, Gone, Moved, Changed } kind;
    Device device;
    // Moved: the address before; changed: each changed field before.
    std::vector<FieldChange> previous;
};

class DeviceWatch {
public:
    // A device not heard in this many rounds in a row is gone.
    static constexpr int kRoundsToGone = 3;

    // The devices a baseline names count as present from the start, without an event;
    // their labels go with them in every event, whenever they come and go.
    void StartFrom(const std::vector<Device>& baseline);

    // One round's devices: their events (appeared, moved, changed) in listing order,
    // then the devices gone, by serial number.
    std::vector<WatchEvent> Round(const std::vector<ListedDevice>& listed);

    size_t FollowedCount() const { return m_devices.size(); }

private:
    struct Followed {
        Device device;
        int nMissed = 0;  // rounds in a row without it
    };
    std::unordered_map<std::string, Followed> m_devices;
    std::unordered_map<std::string, std::string> m_labels;  // the baseline's, by identity
};

// The event's name as the outputs give it: "appeared", "gone", "moved", "changed".
const char* WatchEventName(WatchEvent::Kind kind);

// The time of a line: ISO 8601, UTC for JSON ("2027-01-02T14:30:00Z"), local time with
// its offset for text ("2027-01-02T15:30:00+01:00").
std::string WatchTime(long long nSecondsSinceEpoch, bool bUtc);
