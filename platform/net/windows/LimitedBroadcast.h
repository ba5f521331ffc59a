// The limited broadcast (255.255.255.255) out of every adapter. Windows sends a datagram
// to 255.255.255.255 out of the one interface of the best route (often a VPN or a virtual
// switch): a device on another adapter that hears only the limited broadcast (one with
// an address outside every network of the computer) would never be asked.
#pragma once

#include <vector>

#include "platform/net/WinSock.h"

namespace ws::win32 {

// Sends it once out of every adapter that is up, naming each with IP_UNICAST_IF, as the
// Linux layer does; out of loopback only when it is the only one. With an outgoing
// interface of the caller's own (dwOutIndex, host byte order, not 0), out of that one
// alone. It counts as sent when one adapter took it; the names of the adapters that took
// it go to sentBy. Later sends leave by the routes again, or by the caller's interface.
int SendLimitedBroadcast(SOCKET s, const char* pBuffer, int nLength, int flags,
                         const SOCKADDR_IN* pTo, int nToLength, DWORD dwOutIndex,
                         std::vector<InterfaceName>& sentBy);

}  // namespace ws::win32
