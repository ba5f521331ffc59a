// What the broadcast round and the target sweep both put on the wire: the device port,
// the request, and the broadcast right of the search's socket.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/net/WinSock.h"

inline constexpr WORD kDevicePort = 9959;
inline constexpr char kRequest[] = "*IDN?";
inline constexpr int kRequestLength = 5;
// The datagram buffer holds a reply of at most 1471 bytes and a terminating zero.
inline constexpr int kBufferSize = 1472;
inline constexpr int kMaxReplyLength = kBufferSize - 1;

// SO_BROADCAST on the socket. A failure is not reported: a broadcast send then fails
// and reports its own code.
inline void AllowBroadcast(ws::SOCKET s) {
    const int nBroadcast = 1;
    ws::setsockopt(s, ws::WS_SOL_SOCKET, ws::WS_SO_BROADCAST,
                   reinterpret_cast<const char*>(&nBroadcast), sizeof nBroadcast);
}

// The device port at an address given in host byte order.
inline SOCKADDR_IN DeviceAddress(uint32_t nAddress) {
    SOCKADDR_IN destination{};
    destination.sin_family = ws::WS_AF_INET;
    destination.sin_port = ws::htons(kDevicePort);
    const DWORD dwAddress = ws::htonl(nAddress);
    std::memcpy(destination.sin_addr.s_b, &dwAddress, 4);
    return destination;
}
