// Addresses and interface records for tests, from their dotted text.
#pragma once

#include <cstdio>
#include <string>

#include "platform/net/WinSock.h"

namespace test {

inline SOCKADDR_IN Address(const char* pszDotted, WORD nPort = 0) {
    SOCKADDR_IN address{};
    address.sin_family = ws::WS_AF_INET;
    address.sin_port = ws::htons(nPort);
    unsigned b[4] = {};
    std::sscanf(pszDotted, "%u.%u.%u.%u", &b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; i < 4; ++i) {
        address.sin_addr.s_b[i] = static_cast<BYTE>(b[i]);
    }
    return address;
}

inline std::string Dotted(const SOCKADDR_IN& address) {
    return ws::inet_ntoa(address.sin_addr);
}

inline INTERFACE_INFO Interface(const char* pszAddress, const char* pszNetmask) {
    INTERFACE_INFO info{};
    info.iiFlags = ws::WS_IFF_UP | ws::WS_IFF_BROADCAST;
    info.iiAddress.AddressIn = Address(pszAddress);
    info.iiNetmask.AddressIn = Address(pszNetmask);
    // Windows fills this member; the search must not use it.
    info.iiBroadcastAddress.AddressIn = Address("1.2.3.4");
    return info;
}

}  // namespace test
