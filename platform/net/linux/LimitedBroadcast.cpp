/*
 * Sends a copy of one datagram out of each chosen interface, in two passes over the interface
 * list. The first pass learns whether an IPv4 interface other than loopback is up and running; the
 * second picks the interfaces and sends through SendOutOf. A failure on one interface does not
 * stop the others, and an error is returned when none of them took the datagram.
 */
#include "platform/net/linux/LimitedBroadcast.h"

#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/net/linux/SocketCalls.h"

namespace ws::posix {
namespace {

// One send out of the interface nIndex, from the address it has.
ssize_t SendOutOf(int fd, const char* pBuffer, int nLength, const sockaddr_in& to, unsigned nIndex,
                  in_addr source) {
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(nIndex);
    // On a send, ipi_spec_dst sets the source address of the packet.
    info.ipi_spec_dst = source;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof info)] = {};
    iovec data{const_cast<char*>(pBuffer), static_cast<size_t>(nLength)};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* pHeader = CMSG_FIRSTHDR(&message);
    pHeader->cmsg_level = IPPROTO_IP;
    pHeader->cmsg_type = IP_PKTINFO;
    // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counted for the buffer.
    pHeader->cmsg_len = CMSG_LEN(sizeof info);
    std::memcpy(CMSG_DATA(pHeader), &info, sizeof info);
    return RetryOnEintr([&] { return sendmsg(fd, &message, MSG_NOSIGNAL); });
}

}  // namespace

int SendLimitedBroadcast(int fd, const char* pBuffer, int nLength, const sockaddr_in& to,
                         const InterfaceList& interfaces, unsigned nOutIndex,
                         std::vector<InterfaceName>& sentBy) {
    sentBy.clear();
    bool bOtherThanLoopback = false;
    for (const ifaddrs* pEntry = interfaces.First(); pEntry; pEntry = pEntry->ifa_next) {
        bOtherThanLoopback =
            bOtherThanLoopback || (IsUpIPv4(pEntry) && (pEntry->ifa_flags & IFF_LOOPBACK) == 0);
    }
    std::vector<unsigned> sentIndexes;
    int nSent = SOCKET_ERROR;
    // Stands when no interface was tried at all, for example when nOutIndex belongs to one that is
    // down.
    int nLastErrno = ENETUNREACH;
    for (const ifaddrs* pEntry = interfaces.First(); pEntry; pEntry = pEntry->ifa_next) {
        const bool bPassedOver =
            nOutIndex == 0 && bOtherThanLoopback && (pEntry->ifa_flags & IFF_LOOPBACK) != 0;
        if (!IsUpIPv4(pEntry) || bPassedOver) {
            continue;
        }
        const unsigned nIndex = if_nametoindex(pEntry->ifa_name);
        if (nIndex == 0 || (nOutIndex != 0 && nIndex != nOutIndex) ||
            std::find(sentIndexes.begin(), sentIndexes.end(), nIndex) != sentIndexes.end()) {
            continue;
        }
        // Noted before the send, so an interface with two IPv4 addresses sends once, from the
        // first one listed, and is not tried again after a failure.
        sentIndexes.push_back(nIndex);
        const ssize_t nResult =
            SendOutOf(fd, pBuffer, nLength, to, nIndex, IPv4Of(pEntry->ifa_addr));
        if (nResult >= 0) {
            // The size of one copy, not a sum: 100 bytes sent out of two interfaces return 100.
            nSent = static_cast<int>(nResult);
            InterfaceName& name = sentBy.emplace_back();
            std::snprintf(name.szName, sizeof name.szName, "%s", pEntry->ifa_name);
        } else {
            nLastErrno = errno;
        }
    }
    return nSent >= 0 ? nSent : Fail(nLastErrno);
}

}  // namespace ws::posix
