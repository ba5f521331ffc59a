// --check-web: after the search, whether each listed device's web page answers. A TCP
// connection to port 80 of every device, up to 64 at once (what one select takes on
// Windows), 2 s at most for each 64; nothing is sent beyond the connection, so no device
// is asked for a page.
#pragma once

#include <vector>

#include "discovery/DeviceListing.h"
#include "platform/net/WinSock.h"

// One answer for each listed device, in the same order; empty when the check could not be
// made (the search's sink and the report then have a warning saying so).
std::vector<ws::TcpAnswer> CheckWebPages(const std::vector<ListedDevice>& devices);

// The answer as JSON and CSV give it: "answers", "refused", "timeout" or "unreachable".
const char* WebAnswerName(ws::TcpAnswer answer);
