/*
 * Compares a device's address with the network of the interface its reply came in by.
 * ArrivalOfLastDatagram must run before the socket receives again; the other functions work on its
 * record and convert the device's address to the same host byte order.
 */
#include "discovery/DeviceArrival.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "discovery/DeviceInfo.h"

namespace {

uint32_t HostOrder(const IN_ADDR& address) {
    uint32_t nValue = 0;
    std::memcpy(&nValue, address.s_b, sizeof nValue);
    return ws::htonl(nValue);  // the same swap either way
}

}  // namespace

DeviceArrival ArrivalOfLastDatagram(ws::SOCKET s, bool bAskedByTarget) {
    DeviceArrival arrival;
    arrival.bAskedByTarget = bAskedByTarget;
    ws::Arrival heard{};
    if (ws::LastArrival(s, &heard) != 1) {
        // bAskedByTarget is already set, while bKnown stays false and makes the network checks
        // below answer false.
        return arrival;
    }
    arrival.bKnown = true;
    std::memcpy(arrival.szInterface, heard.name.szName, sizeof arrival.szInterface);
    arrival.szInterface[sizeof arrival.szInterface - 1] = '\0';
    arrival.nMask = HostOrder(heard.mask);
    arrival.nNetwork = HostOrder(heard.address) & arrival.nMask;
    return arrival;
}

std::string NetworkText(const DeviceArrival& arrival) {
    if (!arrival.bKnown) {
        return {};
    }
    char szText[24];
    const uint32_t n = arrival.nNetwork;
    std::snprintf(szText, sizeof szText, "%u.%u.%u.%u/%d", n >> 24, (n >> 16) & 0xFF,
                  (n >> 8) & 0xFF, n & 0xFF, std::popcount(arrival.nMask));
    return szText;
}

bool IsBeyondItsInterface(const DeviceEntry& device, const DeviceArrival& arrival) {
    return arrival.bKnown &&
           (HostOrder(device.addrIPv4.sin_addr) & arrival.nMask) != arrival.nNetwork;
}

bool IsOutsideItsNetwork(const DeviceEntry& device, const DeviceArrival& arrival) {
    return !arrival.bAskedByTarget && IsBeyondItsInterface(device, arrival);
}

bool IsLinkLocal(const DeviceEntry& device) {
    return (HostOrder(device.addrIPv4.sin_addr) >> 16) == 0xA9FE;
}
