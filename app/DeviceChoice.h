// What the open-device dialog makes of one device entry: its list line, and the URL that
// each way of opening it hands to the browser.
#pragma once

#include <optional>
#include <string>

#include "discovery/DeviceInfo.h"

// True when the texts are equal apart from the case of the ASCII letters A-Z.
bool EqualIgnoringAsciiCase(const char* pszA, const char* pszB);

// Host name, "  (IPv4)", "  (IPv6)", and "  # serial" when the serial number differs from
// the host name apart from the case of ASCII letters.
std::string DeviceListLine(const DeviceEntry& device);

// What the user choosing from the list should know of the table's device nIndex, as
// short marks for the end of its line (Windows-1252): " \x96 other network" when it
// answered from outside the network it was heard on, " \x96 address shared" when another
// device answered from its address (German with bGerman); empty for neither.
std::string DeviceProblemMarks(const CDeviceInfo& info, int nIndex, bool bGerman);

enum class OpenBy { Name, IPv4Address, DoubleClick };

// The URL for one way of opening: the first non-empty text the way tries, as
// "http://%s/" ("http://[%s]/" for an IPv6 address); nothing when all are empty.
std::optional<std::string> DeviceUrl(const DeviceEntry& device, OpenBy way);
