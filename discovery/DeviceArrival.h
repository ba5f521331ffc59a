// Where a listed device was heard, kept beside its entry (the entry stays the record of
// 1500 bytes): the interface its reply arrived on and that interface's IPv4 network. A
// device that answered from outside that network is listed, yet this computer cannot
// reach it as things stand: its replies reach us only because a broadcast reaches it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/net/WinSock.h"

struct DeviceEntry;

struct DeviceArrival {
    bool bKnown = false;          // the system said where the reply arrived
    bool bAskedByTarget = false;  // a --target search: reached through a route
    char szInterface[64] = {};    // as the system names it, Windows-1252, zero-terminated
    uint32_t nNetwork = 0;        // the interface's network, host byte order
    uint32_t nMask = 0;           // its mask, host byte order
};

// The record for the datagram the socket received last.
DeviceArrival ArrivalOfLastDatagram(ws::SOCKET s, bool bAskedByTarget);

// "10.77.1.0/24"; empty when the arrival is not known.
std::string NetworkText(const DeviceArrival& arrival);

// The device's address lies outside the network of the interface its reply came in by
// (false when that is not known).
bool IsBeyondItsInterface(const DeviceEntry& device, const DeviceArrival& arrival);
// The device answered a broadcast from an address outside the network of the interface
// it was heard on (a link-local address included); a --target search's device reached
// through a route is not.
bool IsOutsideItsNetwork(const DeviceEntry& device, const DeviceArrival& arrival);
// 169.254.0.0/16: a device that found no address to take gives itself one of these.
bool IsLinkLocal(const DeviceEntry& device);
