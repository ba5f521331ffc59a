// The fields of a device that JSON and CSV write, in their order: each with its name and
// the way to read it from the entry. Both outputs take the list from here, so a field
// is named and read in one place.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "discovery/DeviceListing.h"

struct DeviceField {
    const char* pszName;  // the JSON member and the CSV column
    bool bUnquoted;       // a number or true/false, written without quotes
    // The value of a listed device: the entry's Windows-1252 text, a number's decimal
    // digits, or true/false; for an unquoted field, empty when it is not known (null in
    // JSON, an empty field in CSV).
    std::string (*pfnValue)(const ListedDevice& device);
};

std::span<const DeviceField> DeviceFields();

// Every field's value of a listed device, in the list's order.
std::vector<std::string> DeviceValuesOf(const ListedDevice& device);
