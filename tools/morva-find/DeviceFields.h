// The fields of a device that JSON and CSV write, in their order: each with its name and
// the way to read it from the entry. Both outputs take the list from here, so a field
// is named and read in one place.
#pragma once

#include <span>
#include <string>

#include "discovery/DeviceInfo.h"

struct DeviceField {
    const char* pszName;  // the JSON member and the CSV column
    bool bNumber;         // a number, written without quotes
    // The value: the entry's Windows-1252 text, or a number's decimal digits.
    std::string (*pfnValue)(const DeviceEntry& device);
};

std::span<const DeviceField> DeviceFields();
