// The finder's report after a search that no device answered: what was asked and the
// likely causes with their remedies, one line each, in the user's language. morva-find
// says the same on standard error; a desktop user sees only the window.
#pragma once

#include "discovery/DeviceInfo.h"

// Plain lines, not warnings: nothing went wrong in the search itself.
void ReportNothingFound(const SearchScope& asked);
