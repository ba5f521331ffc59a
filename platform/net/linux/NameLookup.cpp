/*
 * Asks getaddrinfo for a name's IPv4 addresses, copies them into the caller's array and translates
 * failures to Windows codes.
 */
#include "platform/net/linux/NameLookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/net/linux/SocketCalls.h"

namespace ws::posix {

int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pResult = nullptr;
    const int nError = getaddrinfo(pszName, nullptr, &hints, &pResult);
    if (nError != 0) {
        SetLastError(nError == EAI_NONAME   ? WSAHOST_NOT_FOUND
                     : nError == EAI_AGAIN  ? WSATRY_AGAIN
                     : nError == EAI_NODATA ? WSANO_DATA
                                            : WSANO_RECOVERY);
        return SOCKET_ERROR;
    }
    int nAddresses = 0;
    for (const addrinfo* p = pResult; p != nullptr; p = p->ai_next) {
        // Addresses beyond nCapacity are skipped, so the result counts those stored, not those
        // found.
        if (nAddresses < nCapacity && p->ai_family == AF_INET) {
            const in_addr address = IPv4Of(p->ai_addr);
            std::memcpy(pAddresses[nAddresses++].s_b, &address, 4);
        }
    }
    freeaddrinfo(pResult);
    return nAddresses;
}

}  // namespace ws::posix
