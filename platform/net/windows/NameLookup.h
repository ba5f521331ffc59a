// Host names to IPv4 addresses (getaddrinfo), with the Windows look-up codes.
#pragma once

#include <cstdint>

namespace ws::system {

// getaddrinfo for IPv4: how many addresses (at most nCapacity), or SOCKET_ERROR (-1) with
// the reason in LastError.
int ResolveIPv4(const char* pszName, uint32_t* pAddresses, int nCapacity);

}  // namespace ws::system
