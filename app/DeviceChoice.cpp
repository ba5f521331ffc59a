#include "DeviceChoice.h"

#include <strings.h>

std::string DeviceListLine(const DeviceEntry& device) {
    std::string line = device.szHostName;
    if (device.szIPv4Address[0] != '\0') {
        line += std::string("  (") + device.szIPv4Address + ")";
    }
    if (device.szIPv6Address[0] != '\0') {
        line += std::string("  (") + device.szIPv6Address + ")";
    }
    // strcasecmp in the C locale folds ASCII letters only.
    if (strcasecmp(device.szHostName, device.szSerialNumber) != 0) {
        line += std::string("  # ") + device.szSerialNumber;
    }
    return line;
}

std::optional<std::string> DeviceUrl(const DeviceEntry& device, OpenBy way) {
    struct Candidate {
        const char* pszText;
        bool bIPv6;
    };
    // The texts each way tries, in order; the rest of the four places stay empty.
    Candidate candidates[4] = {};
    switch (way) {
        case OpenBy::Name:
            candidates[0] = {device.szDNSName, false};
            candidates[1] = {device.szHostName, false};
            break;
        case OpenBy::IPv4Address:
            candidates[0] = {device.szIPv4Address, false};
            break;
        case OpenBy::DoubleClick:
            candidates[0] = {device.szIPv4Address, false};
            candidates[1] = {device.szIPv6Address, true};
            candidates[2] = {device.szDNSName, false};
            candidates[3] = {device.szHostName, false};
            break;
    }
    for (const Candidate& candidate : candidates) {
        if (candidate.pszText != nullptr && candidate.pszText[0] != '\0') {
            return (candidate.bIPv6 ? "http://[" : "http://") + std::string(candidate.pszText) +
                   (candidate.bIPv6 ? "]/" : "/");
        }
    }
    return std::nullopt;
}
