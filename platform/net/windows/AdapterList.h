// The computer's network adapters, as the IP Helper's GetAdaptersAddresses lists them:
// which are up, which a limited broadcast may leave by, where a datagram arrived, and
// the one a user named. Declared without the system's headers (SocketCalls.h says why).
#pragma once

#include <cstdint>

namespace ws::system {

// The IPv4 addresses (network byte order) of the adapters that are up and can send
// (operational status "up"). -1 when the system cannot say, or there are more than
// nCapacity.
int OperationalAddresses(uint32_t* pAddresses, int nCapacity);

// An adapter that a limited broadcast can leave by: up (operational status "up") with an
// IPv4 address; its name as ipconfig shows it, in Windows-1252.
struct BroadcastAdapter {
    uint32_t nIndex;
    bool bLoopback;
    char szName[64];
};
// At most nCapacity of them, in the system's order; -1 when the system cannot say.
int BroadcastAdapters(BroadcastAdapter* pAdapters, int nCapacity);

// The adapter of an arrival: its name as ipconfig shows it (Windows-1252), and its IPv4
// address equal to nLocalAddress, else its first, with that address's mask (network byte
// order). False when the adapter or an IPv4 address of it is not found.
struct ArrivalAdapter {
    char szName[64];
    uint32_t nAddress;
    uint32_t nMask;
};
bool FindArrivalAdapter(uint32_t nIfIndex, uint32_t nLocalAddress, ArrivalAdapter* pAdapter);

// An adapter as FindAdapter finds it: addresses in network byte order.
struct Adapter {
    uint32_t nIndex;
    bool bOperational;
    int nAddresses;
    uint32_t addresses[16];
};

// The adapter a user named by its name as ipconfig shows it, its GUID name or its index.
bool FindAdapter(const char* pszName, Adapter* pAdapter);

}  // namespace ws::system
