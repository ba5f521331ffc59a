// --watch SECONDS: what changed from one search round to the next, as events. Devices are
// followed by their identity (Device.h); only the devices present are kept, never the
// rounds or the devices gone, so memory stays flat however long it watches.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Device.h"

struct WatchEvent {
    enum class Kind { Appeared, Gone, Moved, Changed } kind;
    Device device;
    // Moved: the address before; changed: each changed field before.
    std::vector<FieldChange> previous;
};

// A line of a watch that is no device's event: a round's error, a warning, or a warning
// that held until the round before and no longer does.
struct WatchMessage {
    enum class Kind { Error, Warning, Cleared } kind;
    std::string text;  // the report's line, Windows-1252, without its line end
    // The device a warning is about (its serial number, address and label), or null.
    const Device* pDevice = nullptr;
};

class DeviceWatch {
public:
    // A device not heard in this many rounds in a row is gone.
    static constexpr int kRoundsToGone = 3;

    // The devices a baseline names count as present from the start, without an event;
    // their labels go with them in every event, whenever they come and go.
    void StartFrom(const std::vector<Device>& baseline);

    // A device heard in the round under way, as the search accepts it: its events
    // (moved and changed, or appeared), none when nothing differs or it was heard in this
    // round already (one serial number from two places: the first counts).
    std::vector<WatchEvent> Heard(Device device);
    // The round is over: the devices gone with it, by serial number.
    std::vector<WatchEvent> EndRound();
    // A device as a message names it, with the baseline's label.
    Device Named(const DeviceEntry& entry) const;
    // The baseline's label of the device, or an empty text.
    const std::string& LabelOf(const Device& device) const;

    size_t FollowedCount() const { return m_devices.size(); }

private:
    const std::string& LabelOf(const std::string& identity) const;

    struct Followed {
        Device device;
        int nMissed = 0;  // rounds in a row without it
    };
    std::unordered_map<std::string, Followed> m_devices;
    std::unordered_map<std::string, std::string> m_labels;  // the baseline's, by identity
    std::unordered_set<std::string> m_heard;                // in the round under way
};

// The event's name as the outputs give it: "appeared", "gone", "moved", "changed".
const char* WatchEventName(WatchEvent::Kind kind);
// A message's, as JSON and CSV give it: "error", "warning", "cleared".
const char* WatchMessageName(WatchMessage::Kind kind);

// The time of a line: ISO 8601, UTC for JSON ("2027-01-02T14:30:00Z"), local time with
// its offset for text ("2027-01-02T15:30:00+01:00").
std::string WatchTime(long long nSecondsSinceEpoch, bool bUtc);
