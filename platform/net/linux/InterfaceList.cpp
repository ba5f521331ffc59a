/*
 * Turns one getifaddrs snapshot into the records, names and addresses the socket layer hands on.
 * InterfaceList::Read takes ownership of the linked list, and the functions below walk it from
 * First() without changing it. One interface can have several entries, such as a link entry with
 * its index and others with addresses, so FillArrival and FindNamedInterface join them by name.
 */
#include "platform/net/linux/InterfaceList.h"

#include <linux/if_packet.h>
#include <net/if.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/net/linux/SocketCalls.h"

namespace ws::posix {
namespace {

// An empty text is refused, as are signs and spaces, so what passes is digits alone.
bool IsDecimal(const char* pszText) {
    if (*pszText == '\0') {
        return false;
    }
    for (; *pszText != '\0'; ++pszText) {
        if (*pszText < '0' || *pszText > '9') {
            return false;
        }
    }
    return true;
}

INTERFACE_INFO MakeInterfaceInfo(const ifaddrs& entry) {
    INTERFACE_INFO info{};
    const auto flags = entry.ifa_flags;
    info.iiFlags = ((flags & IFF_UP) ? WS_IFF_UP : 0) |
                   ((flags & IFF_BROADCAST) ? WS_IFF_BROADCAST : 0) |
                   ((flags & IFF_LOOPBACK) ? WS_IFF_LOOPBACK : 0) |
                   ((flags & IFF_POINTOPOINT) ? WS_IFF_POINTTOPOINT : 0) |
                   ((flags & IFF_MULTICAST) ? WS_IFF_MULTICAST : 0);
    sockaddr_in address{};
    address.sin_addr = IPv4Of(entry.ifa_addr);
    sockaddr_in netmask{};
    // Without an IPv4 mask all bits are set, so the broadcast address below becomes the address
    // itself.
    netmask.sin_addr.s_addr =
        entry.ifa_netmask != nullptr && entry.ifa_netmask->sa_family == AF_INET
            ? IPv4Of(entry.ifa_netmask).s_addr
            : INADDR_BROADCAST;
    sockaddr_in broadcast{};
    broadcast.sin_addr.s_addr = address.sin_addr.s_addr | ~netmask.sin_addr.s_addr;
    info.iiAddress.AddressIn = FromPosix(address);
    info.iiNetmask.AddressIn = FromPosix(netmask);
    info.iiBroadcastAddress.AddressIn = FromPosix(broadcast);
    return info;
}

}  // namespace

InterfaceList InterfaceList::Read() {
    InterfaceList list;
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) == 0) {
        list.m_pList.reset(pList);
    }
    return list;
}

bool IsUpAndRunning(const ifaddrs* pEntry) {
    constexpr unsigned kUpAndRunning = IFF_UP | IFF_RUNNING;
    // Comparing with the whole mask asks for both bits; a test for non-zero would accept an
    // interface that has just one.
    return (pEntry->ifa_flags & kUpAndRunning) == kUpAndRunning;
}

bool IsUpIPv4(const ifaddrs* pEntry) {
    return pEntry->ifa_addr != nullptr && pEntry->ifa_addr->sa_family == AF_INET &&
           IsUpAndRunning(pEntry);
}

int FillInterfaceInfo(const InterfaceList& list, INTERFACE_INFO* pList, DWORD cbList,
                      DWORD* pcbReturned) {
    // Rounds down, so a buffer with room for two and a half records counts as 2 and no record is
    // written in part.
    const DWORD nCapacity = static_cast<DWORD>(cbList / sizeof(INTERFACE_INFO));
    DWORD nRecords = 0;
    for (const ifaddrs* pEntry = list.First(); pEntry; pEntry = pEntry->ifa_next) {
        if (!IsUpIPv4(pEntry)) {
            continue;
        }
        // Checked when an entry needs a place, so a null pList with nothing to list succeeds with
        // 0 bytes. On failure the records already written stay and *pcbReturned is not set.
        if (pList == nullptr || nRecords == nCapacity) {
            return Fail(EFAULT);  // Windows: the buffer is too small for the list
        }
        pList[nRecords++] = MakeInterfaceInfo(*pEntry);
    }
    if (pcbReturned != nullptr) {
        *pcbReturned = nRecords * static_cast<DWORD>(sizeof(INTERFACE_INFO));
    }
    return 0;
}

int FillArrival(const InterfaceList& list, unsigned nIndex, in_addr local, Arrival* pArrival) {
    // The name from the list's own link entries, which carry the index: no further call
    // to the system for each device.
    const char* pszName = nullptr;
    for (const ifaddrs* pEntry = list.First(); pEntry && !pszName; pEntry = pEntry->ifa_next) {
        if (pEntry->ifa_addr != nullptr && pEntry->ifa_addr->sa_family == AF_PACKET &&
            reinterpret_cast<const sockaddr_ll*>(pEntry->ifa_addr)->sll_ifindex ==
                static_cast<int>(nIndex)) {
            pszName = pEntry->ifa_name;
        }
    }
    if (pszName == nullptr) {
        return 0;
    }
    const ifaddrs* pChosen = nullptr;
    for (const ifaddrs* pEntry = list.First(); pEntry; pEntry = pEntry->ifa_next) {
        if (std::strcmp(pEntry->ifa_name, pszName) != 0 || pEntry->ifa_addr == nullptr ||
            pEntry->ifa_addr->sa_family != AF_INET || pEntry->ifa_netmask == nullptr) {
            continue;
        }
        if (pChosen == nullptr || IPv4Of(pEntry->ifa_addr).s_addr == local.s_addr) {
            pChosen = pEntry;
        }
    }
    if (pChosen == nullptr) {
        return 0;
    }
    *pArrival = Arrival{};
    std::snprintf(pArrival->name.szName, sizeof pArrival->name.szName, "%s", pszName);
    const in_addr address = IPv4Of(pChosen->ifa_addr);
    const in_addr mask = IPv4Of(pChosen->ifa_netmask);
    std::memcpy(pArrival->address.s_b, &address, 4);
    std::memcpy(pArrival->mask.s_b, &mask, 4);
    return 1;
}

int FindNamedInterface(const InterfaceList& list, const char* pszName, NamedInterface* pInterface) {
    unsigned nIndex = if_nametoindex(pszName);
    char szName[IF_NAMESIZE] = {};
    // A name wins over an index: digits are tried as an index after the name lookup fails. At most
    // nine digits pass, up to 999999999, which keeps atol and the cast in range.
    if (nIndex == 0 && IsDecimal(pszName) && std::strlen(pszName) < 10 &&
        if_indextoname(static_cast<unsigned>(std::atol(pszName)), szName) != nullptr) {
        nIndex = static_cast<unsigned>(std::atol(pszName));
        // The loop below compares names, so the digits must give way to the interface's real name.
        pszName = szName;
    }
    if (nIndex == 0) {
        return Fail(ENODEV);
    }
    *pInterface = NamedInterface{nIndex, false, 0, {}};
    for (const ifaddrs* pEntry = list.First(); pEntry; pEntry = pEntry->ifa_next) {
        if (std::strcmp(pEntry->ifa_name, pszName) != 0) {
            continue;
        }
        pInterface->bOperational = IsUpAndRunning(pEntry);
        // Addresses beyond the array's size are dropped without an error.
        if (pEntry->ifa_addr != nullptr && pEntry->ifa_addr->sa_family == AF_INET &&
            pInterface->nAddresses < static_cast<int>(std::size(pInterface->addresses))) {
            const in_addr address = IPv4Of(pEntry->ifa_addr);
            std::memcpy(pInterface->addresses[pInterface->nAddresses++].s_b, &address, 4);
        }
    }
    return 0;
}

}  // namespace ws::posix
