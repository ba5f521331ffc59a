// The limited broadcast (255.255.255.255) as Windows sends it, over Linux.
#pragma once

// First, before the system headers define htons and friends as macros.
#include "platform/net/linux/InterfaceList.h"

#include <netinet/in.h>

#include <vector>

namespace ws::posix {

// Linux refuses a send to 255.255.255.255 when no route covers it; Windows sends it.
// Naming the interface with IP_PKTINFO needs no route, so the request goes out of each
// interface that is up and running; out of loopback only when it is the only one, as
// Windows does (a device program on the computer itself would answer twice, from
// 127.0.0.1 and from its network address). It counts as sent when one interface took it.
// With an outgoing interface (IP_UNICAST_IF, nOutIndex not 0), out of that one alone.
// The names of the interfaces that took it go to sentBy.
int SendLimitedBroadcast(int fd, const char* pBuffer, int nLength, const sockaddr_in& to,
                         const InterfaceList& interfaces, unsigned nOutIndex,
                         std::vector<InterfaceName>& sentBy);

}  // namespace ws::posix
