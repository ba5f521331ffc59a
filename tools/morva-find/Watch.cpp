/*
 * Turns what successive search rounds hear into events, and supplies the names and times that
 * watch lines carry. A baseline may seed the followed devices first; each round is then a run of
 * Heard calls closed by one EndRound. Both work on one map keyed by identity: Heard compares a
 * device with its stored state and replaces that state, while EndRound counts misses and drops
 * what stayed silent too long. The set of identities heard links the two, and EndRound empties it
 * for the next round.
 */
#include "Watch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

void DeviceWatch::StartFrom(const std::vector<Device>& baseline) {
    for (const Device& device : baseline) {
        m_devices[IdentityOf(device)] = Followed{device, 0};
        if (!device.label.empty()) {
            // Labels have a map of their own because EndRound erases gone devices from m_devices;
            // one that returns still finds its label here.
            m_labels[IdentityOf(device)] = device.label;
        }
    }
}

const std::string& DeviceWatch::LabelOf(const std::string& identity) const {
    static const std::string kNone;
    const auto label = m_labels.find(identity);
    return label != m_labels.end() ? label->second : kNone;
}

Device DeviceWatch::Named(const DeviceEntry& entry) const {
    Device device = NamedDevice(entry);
    device.label = LabelOf(device);
    return device;
}

const std::string& DeviceWatch::LabelOf(const Device& device) const {
    // Without a baseline there is no label, and no identity to make for one.
    return LabelOf(m_labels.empty() ? std::string() : IdentityOf(device));
}

std::vector<WatchEvent> DeviceWatch::Heard(Device device) {
    std::string identity = IdentityOf(device);
    // The label is set before the comparison and the store, so the events and the kept state both
    // carry it. With no baseline label, the device stays as it came.
    if (const std::string& label = LabelOf(identity); !label.empty()) {
        device.label = label;
    }
    if (!m_heard.insert(identity).second) {
        return {};
    }
    std::vector<WatchEvent> events;
    const auto it = m_devices.find(identity);
    if (it == m_devices.end()) {
        events.push_back({WatchEvent::Kind::Appeared, device, {}});
        m_devices.emplace(std::move(identity), Followed{std::move(device), 0});
        return events;
    }
    Followed& followed = it->second;
    if (MovedBetween(followed.device, device)) {
        events.push_back(
            {WatchEvent::Kind::Moved, device, {{&AddressField(), followed.device.ipv4Address}}});
    }
    if (std::vector<FieldChange> changes = ChangesBetween(followed.device, device);
        !changes.empty()) {
        events.push_back({WatchEvent::Kind::Changed, device, std::move(changes)});
    }
    // The old state may go only now, as both comparisons above read it. One call can give a Moved
    // and a Changed event, in that order.
    followed.device = std::move(device);
    followed.nMissed = 0;
    return events;
}

std::vector<WatchEvent> DeviceWatch::EndRound() {
    // A device gone is forgotten: heard again, it appears again all the same, and devices
    // that come and go with new addresses do not pile up.
    std::vector<WatchEvent> gone;
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        // The && counts a miss only for a device not heard. Heard sets the count back to 0, so
        // three silent rounds in a row end in Gone, while two misses, a hearing and another miss
        // leave the count at 1.
        if (m_heard.count(it->first) == 0 && ++it->second.nMissed >= kRoundsToGone) {
            gone.push_back({WatchEvent::Kind::Gone, std::move(it->second.device), {}});
            it = m_devices.erase(it);
        } else {
            ++it;
        }
    }
    m_heard.clear();
    std::stable_sort(gone.begin(), gone.end(), [](const WatchEvent& a, const WatchEvent& b) {
        return a.device.serialNumber < b.device.serialNumber;
    });
    return gone;
}

const char* WatchEventName(WatchEvent::Kind kind) {
    switch (kind) {
        case WatchEvent::Kind::Appeared:
            return "appeared";
        case WatchEvent::Kind::Gone:
            return "gone";
        case WatchEvent::Kind::Moved:
            return "moved";
        case WatchEvent::Kind::Changed:
            break;
    }
    return "changed";
}

const char* WatchMessageName(WatchMessage::Kind kind) {
    switch (kind) {
        case WatchMessage::Kind::Error:
            return "error";
        case WatchMessage::Kind::Warning:
            return "warning";
        case WatchMessage::Kind::Cleared:
            break;
    }
    return "cleared";
}

std::string WatchTime(long long nSecondsSinceEpoch, bool bUtc) {
    const auto time = static_cast<std::time_t>(nSecondsSinceEpoch);
    // The program has one thread: the library's own broken-down time is copied at once.
    const std::tm utc = *std::gmtime(&time);
    const std::tm local = *std::localtime(&time);
    const std::tm& shown = bUtc ? utc : local;
    char szTime[40];
    std::snprintf(szTime, sizeof szTime, "%04d-%02d-%02dT%02d:%02d:%02d", shown.tm_year + 1900,
                  shown.tm_mon + 1, shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec);
    if (bUtc) {
        return std::string(szTime) + "Z";
    }
    // The offset from the two broken-down times: a day apart at most.
    int nDays = local.tm_yday - utc.tm_yday;
    // Across New Year the day numbers cannot be subtracted: local 1 January 00:30 against UTC 31
    // December 23:30 gives 0 - 364. With nDays set to 1, the sum is 86400 - 23 * 3600 = 3600,
    // which is +01:00.
    if (local.tm_year != utc.tm_year) {
        nDays = local.tm_year > utc.tm_year ? 1 : -1;
    }
    const long nOffset =
        nDays * 86400L + (local.tm_hour - utc.tm_hour) * 3600L + (local.tm_min - utc.tm_min) * 60L;
    char szOffset[16];
    // The sign is printed apart and the division done on the magnitude: -12600 gives 3 hours and
    // 1800 / 60 = 30 minutes, so "-03:30".
    std::snprintf(szOffset, sizeof szOffset, "%c%02ld:%02ld", nOffset < 0 ? '-' : '+',
                  (nOffset < 0 ? -nOffset : nOffset) / 3600,
                  (nOffset < 0 ? -nOffset : nOffset) % 3600 / 60);
    return szTime + std::string(szOffset);
}
