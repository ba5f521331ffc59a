// A device's text as the report shows it: a control character inside it becomes "?", so
// that what a device sends can never start a line of the report (a forged "ERROR:" line,
// or a whole "Found" block with another address).
#pragma once

#include <string>

// In the device's description: a line end that closes the text, as a reply ending in
// CR LF leaves in its last field, stays as it is.
std::string ShownDeviceText(const char* pszText);

// Inside a line of the report (a warning, a check's result): without that line end.
std::string ShownInLine(const char* pszText);
