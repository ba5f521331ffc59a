// Reading a --baseline file: an earlier --json or --csv output of morva-find, perhaps
// edited by hand or in a spreadsheet (other keys and columns are passed over; a "label"
// names a device, "Halle 3, Linie 2"). The only place that parses JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Device.h"

// Reads a baseline's bytes, JSON (an object with a "devices" array, as --json writes, and
// the "missing" array of an earlier comparison) or CSV (a header row with serial_number,
// as --csv writes). Each device gets the baseline's fields (BaselineFields), UTF-8 as the
// file holds them. False, with what is wrong and where ("line 3: ...", "byte 120: ..."),
// for anything else: neither format, cut short, the wrong shape, one device twice, a
// field longer than the device's record can keep.
bool ReadBaseline(std::string_view bytes, std::vector<Device>& devices, std::string& error);
