#include "Watch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unordered_set>

#include "CsvReport.h"
#include "DeviceFields.h"
#include "JsonReport.h"
#include "discovery/DeviceText.h"
#include "platform/text/Cp1252.h"

namespace {

size_t FieldIndex(std::string_view name) {
    const auto fields = DeviceFields();
    for (size_t n = 0; n < fields.size(); ++n) {
        if (name == fields[n].pszName) {
            return n;
        }
    }
    return fields.size();
}

const size_t kSerial = FieldIndex("serial_number");
const size_t kAddress = FieldIndex("ipv4_address");
const size_t kPort = FieldIndex("source_port");
const size_t kModel = FieldIndex("model");
const size_t kFirmware = FieldIndex("firmware_version");
// What "changed" looks at, with each field's place, found once; an address of its own is
// "moved".
struct Changeable {
    const char* pszName;
    size_t nIndex;
};
const Changeable kChangeable[] = {{"model", kModel},
                                  {"firmware_version", kFirmware},
                                  {"host_name", FieldIndex("host_name")},
                                  {"dns_name", FieldIndex("dns_name")}};

std::string KeyOf(const DeviceValues& values) {
    return !values[kSerial].empty() ? "serial " + values[kSerial]
                                    : "address " + values[kAddress] + ":" + values[kPort];
}

std::string SerialShown(const DeviceValues& values) {
    return values[kSerial].empty() ? "(no serial number)" : ShownInLine(values[kSerial].c_str());
}

}  // namespace

void DeviceWatch::StartFrom(const std::vector<BaselineDevice>& baseline) {
    for (const BaselineDevice& device : baseline) {
        if (device.serialNumber.empty()) {
            continue;  // followed by address and port, which a list does not keep
        }
        DeviceValues values(DeviceFields().size());
        for (size_t n = 0; n < values.size(); ++n) {
            if (const std::string* pText = BaselineText(device, DeviceFields()[n].pszName)) {
                values[n] = Utf8ToCp1252(*pText);
            }
        }
        std::string key = KeyOf(values);
        m_devices[std::move(key)] = Followed{std::move(values), 0};
    }
}

std::vector<WatchEvent> DeviceWatch::Round(const std::vector<ListedDevice>& devices) {
    std::vector<WatchEvent> events;
    std::unordered_set<std::string> heard;
    for (const ListedDevice& device : devices) {
        DeviceValues values = DeviceValuesOf(device);
        const std::string key = KeyOf(values);
        if (!heard.insert(key).second) {
            continue;  // one serial number from two places in one round: the first
        }
        const auto it = m_devices.find(key);
        if (it == m_devices.end()) {
            events.push_back({WatchEvent::Kind::Appeared, values, {}});
            m_devices[key] = Followed{std::move(values), 0};
            continue;
        }
        Followed& followed = it->second;
        if (followed.values[kAddress] != values[kAddress]) {
            events.push_back(
                {WatchEvent::Kind::Moved, values, {{"ipv4_address", followed.values[kAddress]}}});
        }
        std::vector<std::pair<std::string, std::string>> changed;
        for (const Changeable& field : kChangeable) {
            if (followed.values[field.nIndex] != values[field.nIndex]) {
                changed.emplace_back(field.pszName, followed.values[field.nIndex]);
            }
        }
        if (!changed.empty()) {
            events.push_back({WatchEvent::Kind::Changed, values, std::move(changed)});
        }
        followed.values = std::move(values);
        followed.nMissed = 0;
    }
    // A device gone is forgotten: heard again, it appears again all the same, and devices
    // that come and go with new source ports do not pile up.
    std::vector<WatchEvent> gone;
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (heard.count(it->first) == 0 && ++it->second.nMissed >= kRoundsToGone) {
            gone.push_back({WatchEvent::Kind::Gone, std::move(it->second.values), {}});
            it = m_devices.erase(it);
        } else {
            ++it;
        }
    }
    // In the listing's order, as the rest: by serial number.
    std::stable_sort(gone.begin(), gone.end(), [](const WatchEvent& a, const WatchEvent& b) {
        return a.device[kSerial] < b.device[kSerial];
    });
    events.insert(events.end(), gone.begin(), gone.end());
    return events;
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
    if (local.tm_year != utc.tm_year) {
        nDays = local.tm_year > utc.tm_year ? 1 : -1;
    }
    const long nOffset =
        nDays * 86400L + (local.tm_hour - utc.tm_hour) * 3600L + (local.tm_min - utc.tm_min) * 60L;
    char szOffset[16];
    std::snprintf(szOffset, sizeof szOffset, "%c%02ld:%02ld", nOffset < 0 ? '-' : '+',
                  (nOffset < 0 ? -nOffset : nOffset) / 3600,
                  (nOffset < 0 ? -nOffset : nOffset) % 3600 / 60);
    return szTime + std::string(szOffset);
}

std::string WatchLine(WatchFormat format, const std::string& time, const WatchEvent& event) {
    const char* pszEvent = WatchEventName(event.kind);
    if (format == WatchFormat::Json) {
        std::string json = "{\"event\":" + JsonString(pszEvent) + ",\"time\":" + JsonString(time) +
                           "," + JsonDeviceMembers(event.device);
        if (!event.previous.empty()) {
            json += ",\"previous\":{";
            for (size_t n = 0; n < event.previous.size(); ++n) {
                if (n > 0) {
                    json += ",";
                }
                json += JsonString(event.previous[n].first);
                json += ":";
                json += JsonString(WithoutLineEnd(event.previous[n].second.c_str()));
            }
            json += "}";
        }
        return json + "}";
    }
    std::string previous;
    for (const auto& [name, value] : event.previous) {
        if (!previous.empty()) {
            previous += "; ";
        }
        previous += name;
        previous += "=";
        previous += ShownInLine(value.c_str());
    }
    if (format == WatchFormat::Csv) {
        return time + "," + pszEvent + "," + CsvDeviceFields(event.device) + "," +
               CsvField(previous) + ",";
    }
    const DeviceValues& device = event.device;
    const std::string serial = SerialShown(device);
    const std::string address = ShownInLine(device[kAddress].c_str());
    std::string line = time + " " + pszEvent + " " + serial;
    switch (event.kind) {
        case WatchEvent::Kind::Appeared:
            line += " at " + address + " (" + ShownInLine(device[kModel].c_str()) + ", firmware " +
                    ShownInLine(device[kFirmware].c_str()) + ")";
            break;
        case WatchEvent::Kind::Gone:
            line += ", last at " + address;
            break;
        case WatchEvent::Kind::Moved:
            line += " from " + ShownInLine(event.previous[0].second.c_str()) + " to " + address;
            break;
        case WatchEvent::Kind::Changed: {
            line += " at " + address + ":";
            const char* pszSeparator = " ";
            for (const auto& [name, value] : event.previous) {
                line += pszSeparator + name + " " + ShownInLine(value.c_str()) + " -> " +
                        ShownInLine(device[FieldIndex(name)].c_str());
                pszSeparator = ", ";
            }
            break;
        }
    }
    return line;
}

std::string WatchMessageLine(WatchFormat format, const std::string& time, const std::string& kind,
                             const std::string& text) {
    switch (format) {
        case WatchFormat::Json:
            return "{\"event\":" + JsonString(kind) + ",\"time\":" + JsonString(time) +
                   ",\"text\":" + JsonString(text) + "}";
        case WatchFormat::Csv:
            return time + "," + kind + "," + std::string(DeviceFields().size() - 1, ',') + ",," +
                   CsvField(text);
        case WatchFormat::Text:
            break;
    }
    return time + " " + text;
}

std::string WatchCsvHeader() {
    std::string header = "time,event";
    for (const DeviceField& field : DeviceFields()) {
        header += std::string(",") + field.pszName;
    }
    return header + ",previous,message";
}
