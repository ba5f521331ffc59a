/*
 * Asks getaddrinfo for IPv4 records and copies their addresses, still in network byte order, into
 * the caller's array before freeing the list.
 */
#include "platform/net/windows/NameLookup.h"

#include <winsock2.h>
// After winsock2.h, which it needs.
#include <ws2tcpip.h>

namespace ws::system {

int ResolveIPv4(const char* pszName, uint32_t* pAddresses, int nCapacity) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pResult = nullptr;
    if (::getaddrinfo(pszName, nullptr, &hints, &pResult) != 0) {
        return SOCKET_ERROR;
    }
    int nAddresses = 0;
    for (const addrinfo* p = pResult; p != nullptr; p = p->ai_next) {
        // Addresses beyond nCapacity are passed over, so the count returned is of those stored.
        if (nAddresses < nCapacity && p->ai_family == AF_INET) {
            pAddresses[nAddresses++] =
                reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
        }
    }
    ::freeaddrinfo(pResult);
    return nAddresses;
}

}  // namespace ws::system
