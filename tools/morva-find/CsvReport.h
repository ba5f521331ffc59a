// The search result as CSV for spreadsheets (RFC 4180): a header row naming the JSON's
// device fields, then one row per listed device in table order, UTF-8, CR LF line ends.
#pragma once

#include <string>

#include "discovery/DeviceInfo.h"

std::string DevicesAsCsv(const CDeviceInfo& info);
