// The computer's interfaces as the system lists them (getifaddrs), read in one place,
// and what the socket layer makes of them: the Windows interface list, an interface the
// user named, and which interfaces the limited broadcast leaves by.
#pragma once

// First, before the system headers define htons and friends as macros.
#include "platform/net/WinSock.h"

#include <ifaddrs.h>
#include <netinet/in.h>

#include <memory>

namespace ws::posix {

class InterfaceList {
public:
    // The list as it is now; empty, with errno set, when the system cannot say.
    static InterfaceList Read();

    bool IsRead() const { return m_pList != nullptr; }
    const ifaddrs* First() const { return m_pList.get(); }

private:
    struct Deleter {
        void operator()(ifaddrs* pList) const { freeifaddrs(pList); }
    };
    std::unique_ptr<ifaddrs, Deleter> m_pList;
};

// What Windows lists: interfaces that are up and have a carrier. An interface that is
// up without one (a cable pulled, a veth whose peer is down) cannot send.
bool IsUpAndRunning(const ifaddrs* pEntry);
// An IPv4 address of an interface that is up and running.
bool IsUpIPv4(const ifaddrs* pEntry);

// SIO_GET_INTERFACE_LIST: a record for every IPv4 address of an interface that is up
// and running, loopback included; SOCKET_ERROR with WSAEFAULT when they do not fit.
int FillInterfaceInfo(const InterfaceList& list, INTERFACE_INFO* pList, DWORD cbList,
                      DWORD* pcbReturned);
// Where a datagram taken for this computer's address on the interface of nIndex arrived:
// the interface's name and that address with its mask (the interface's first IPv4
// address when the datagram was not taken for one of its own, as a broadcast); 1, or 0
// when the list does not hold the interface or it has no IPv4 address there.
int FillArrival(const InterfaceList& list, unsigned nIndex, in_addr local, Arrival* pArrival);
// An interface by its name or its index as decimal text, with its IPv4 addresses.
int FindNamedInterface(const InterfaceList& list, const char* pszName, NamedInterface* pInterface);

}  // namespace ws::posix
