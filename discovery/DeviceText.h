// A device's text as the report shows it: a control character inside it becomes "?", so
// that what a device sends can never start a line of the report (a forged "ERROR:" line,
// or a whole "Found" block with another address).
#pragma once

#include <string>

// Inside a line of the report (the device's description, a warning, a check's result):
// without the line end that closes the text, as a reply ending in CR LF or LF leaves in
// its last field.
std::string ShownInLine(const char* pszText);

// The text without that closing line end, and otherwise as it is.
std::string WithoutLineEnd(const char* pszText);
