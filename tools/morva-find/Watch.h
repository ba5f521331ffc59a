// --watch SECONDS: search rounds until the user stops them, and what changed from round
// to round as events. Devices are followed by serial number (a device without one by its
// address and source port); only the devices present are kept, never the rounds or the
// devices gone, so memory stays flat however long it watches.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "Baseline.h"
#include "discovery/DeviceListing.h"

// A device's fields as --json names them, in DeviceFields' order (Windows-1252 texts).
using DeviceValues = std::vector<std::string>;

struct WatchEvent {
    enum class Kind { Appeared, Gone, Moved, Changed } kind;
    DeviceValues device;
    // Moved: the address before; changed: each changed field's name and value before.
    std::vector<std::pair<std::string, std::string>> previous;
};

class DeviceWatch {
public:
    // A device not heard in this many rounds in a row is gone.
    static constexpr int kRoundsToGone = 3;

    // The devices a baseline names count as present from the start, without an event.
    void StartFrom(const std::vector<BaselineDevice>& baseline);

    // One round's devices: their events (appeared, moved, changed) in listing order,
    // then the devices gone.
    std::vector<WatchEvent> Round(const std::vector<ListedDevice>& devices);

    size_t FollowedCount() const { return m_devices.size(); }

private:
    struct Followed {
        DeviceValues values;
        int nMissed = 0;  // rounds in a row without it
    };
    std::unordered_map<std::string, Followed> m_devices;
};

// The event's name as the output gives it: "appeared", "gone", "moved", "changed".
const char* WatchEventName(WatchEvent::Kind kind);

// The time of a line: ISO 8601, UTC for JSON ("2027-01-02T14:30:00Z"), local time with
// its offset for text ("2027-01-02T15:30:00+01:00").
std::string WatchTime(long long nSecondsSinceEpoch, bool bUtc);

// One line of output for an event, with its time: text, a JSON object, or a CSV row.
enum class WatchFormat { Text, Json, Csv };
std::string WatchLine(WatchFormat format, const std::string& time, const WatchEvent& event);
// A round's warning or error as a line of its own (JSON and CSV give it as an event).
std::string WatchMessageLine(WatchFormat format, const std::string& time, const std::string& kind,
                             const std::string& text);
// CSV's header row.
std::string WatchCsvHeader();
