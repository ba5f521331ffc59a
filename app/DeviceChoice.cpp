/*
 * Turns one device entry into what the user sees and what the browser gets: a list line, warning
 * marks and a URL. The functions keep no state and read the entry's text fields, where an empty
 * string means that the device has no such value. Line and marks are built apart, and the caller
 * joins them.
 */
#include "DeviceChoice.h"

#include "discovery/AddressConflict.h"
#include "discovery/DeviceArrival.h"

bool EqualIgnoringAsciiCase(const char* pszA, const char* pszB) {
    // Only A-Z fold; the user's locale must not decide (Turkish dotless i, Latin-1
    // umlauts), so neither strcasecmp nor tolower is used.
    const auto fold = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    for (;; ++pszA, ++pszB) {
        const unsigned char a = fold(static_cast<unsigned char>(*pszA));
        if (a != fold(static_cast<unsigned char>(*pszB))) {
            return false;
        }
        // Both texts end together here. A shorter text has already returned above, its '\0'
        // differing from the other's letter, so neither pointer runs past its end.
        if (a == '\0') {
            return true;
        }
    }
}

std::string DeviceListLine(const DeviceEntry& device) {
    std::string line = device.szHostName;
    if (device.szIPv4Address[0] != '\0') {
        line += std::string("  (") + device.szIPv4Address + ")";
    }
    if (device.szIPv6Address[0] != '\0') {
        line += std::string("  (") + device.szIPv6Address + ")";
    }
    // With host name "MORVA7" and serial number "morva7" the line ends without the "#" part, which
    // would say the same twice.
    if (!EqualIgnoringAsciiCase(device.szHostName, device.szSerialNumber)) {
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

std::string DeviceProblemMarks(const CDeviceInfo& info, int nIndex, bool bGerman) {
    std::string marks;
    // Devices and arrivals are parallel tables under one index, which must be that of a filled
    // entry. Both marks can appear, the network first.
    if (IsOutsideItsNetwork(info.m_Devices[nIndex], info.m_Arrivals[nIndex])) {
        marks += bGerman ? " \x96 anderes Netz" : " \x96 other network";
    }
    if (HasAddressConflict(info, nIndex)) {
        marks += bGerman ? " \x96 Adresse geteilt" : " \x96 address shared";
    }
    return marks;
}
