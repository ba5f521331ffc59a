// Host names to IPv4 addresses (getaddrinfo), with the Windows look-up codes.
#pragma once

// First, before the system headers define htons and friends as macros.
#include "platform/net/WinSock.h"

namespace ws::posix {

// At most nCapacity addresses of the name: how many there are, or SOCKET_ERROR with a
// WSAHOST_NOT_FOUND-style code.
int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity);

}  // namespace ws::posix
