// The socket layer over POSIX, with the Windows results the search relies on:
// - the limited broadcast goes out of every interface that is up and running (loopback
//   only when it is the only one), even without a route;
// - the interface list holds the IPv4 addresses of interfaces that are up and running;
// - a datagram longer than the buffer fails the receive with WSAEMSGSIZE;
// - errors are Windows codes.
// What a search asks of the system is kept small: the interface list is read once for a
// socket, and the datagrams queued at it are read in batches (ReceiveBatch), so a select
// while some are waiting needs no poll.
// First, before the system headers define htons and friends as macros.
#include "platform/WinSock.h"
#include "platform/linux/ReceiveBatch.h"
#include "platform/linux/WsaError.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace ws {
namespace {

thread_local int t_nLastError = 0;

// Records the failure of the last call and gives the Windows failure result.
int Fail(int nErrno) {
    t_nLastError = WsaErrorFromErrno(nErrno);
    return SOCKET_ERROR;
}

// The one place that retries a system call a signal interrupted.
template <class Call>
auto RetryOnEintr(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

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

int Fd(SOCKET s) {
    return static_cast<int>(s);
}

sockaddr_in ToPosix(const SOCKADDR_IN& address) {
    sockaddr_in posix{};
    posix.sin_family = AF_INET;
    posix.sin_port = address.sin_port;
    std::memcpy(&posix.sin_addr, address.sin_addr.s_b, 4);
    return posix;
}

SOCKADDR_IN FromPosix(const sockaddr_in& posix) {
    SOCKADDR_IN address{};
    address.sin_family = WS_AF_INET;
    address.sin_port = posix.sin_port;
    std::memcpy(address.sin_addr.s_b, &posix.sin_addr, 4);
    return address;
}

struct IfAddrsDeleter {
    void operator()(ifaddrs* pList) const { freeifaddrs(pList); }
};
using IfAddrsList = std::unique_ptr<ifaddrs, IfAddrsDeleter>;

IfAddrsList ReadInterfaces() {
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0) {
        return nullptr;
    }
    return IfAddrsList(pList);
}

// What Windows lists: interfaces that are up and have a carrier. An interface that is
// up without one (a cable pulled, a veth whose peer is down) cannot send.
bool IsUpAndRunning(const ifaddrs* pEntry) {
    constexpr unsigned kUpAndRunning = IFF_UP | IFF_RUNNING;
    return (pEntry->ifa_flags & kUpAndRunning) == kUpAndRunning;
}

bool IsUpIPv4(const ifaddrs* pEntry) {
    return pEntry->ifa_addr != nullptr && pEntry->ifa_addr->sa_family == AF_INET &&
           IsUpAndRunning(pEntry);
}

in_addr IPv4Of(const sockaddr* pAddress) {
    return reinterpret_cast<const sockaddr_in*>(pAddress)->sin_addr;
}

// Linux refuses a send to 255.255.255.255 when no route covers it; Windows sends it.
// Naming the interface with IP_PKTINFO needs no route, so the request goes out of each
// interface that is up and running; out of loopback only when it is the only one, as
// Windows does (a device program on the computer itself would answer twice, from
// 127.0.0.1 and from its network address). It counts as sent when one interface took it.
// With an outgoing interface set (IP_UNICAST_IF), out of that one alone.
int SendLimitedBroadcast(int fd, const char* pBuffer, int nLength, const sockaddr_in& to,
                         const ifaddrs* pInterfaces, unsigned nOutIndex) {
    bool bOtherThanLoopback = false;
    for (const ifaddrs* pEntry = pInterfaces; pEntry; pEntry = pEntry->ifa_next) {
        bOtherThanLoopback =
            bOtherThanLoopback || (IsUpIPv4(pEntry) && (pEntry->ifa_flags & IFF_LOOPBACK) == 0);
    }
    std::vector<unsigned> sentIndexes;
    int nSent = SOCKET_ERROR;
    int nLastErrno = ENETUNREACH;
    for (const ifaddrs* pEntry = pInterfaces; pEntry; pEntry = pEntry->ifa_next) {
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
        sentIndexes.push_back(nIndex);

        in_pktinfo info{};
        info.ipi_ifindex = static_cast<int>(nIndex);
        info.ipi_spec_dst = IPv4Of(pEntry->ifa_addr);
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
        pHeader->cmsg_len = CMSG_LEN(sizeof info);
        std::memcpy(CMSG_DATA(pHeader), &info, sizeof info);

        const ssize_t nResult = RetryOnEintr([&] { return sendmsg(fd, &message, MSG_NOSIGNAL); });
        if (nResult >= 0) {
            nSent = static_cast<int>(nResult);
        } else {
            nLastErrno = errno;
        }
    }
    return nSent >= 0 ? nSent : Fail(nLastErrno);
}

class PosixLayer : public SocketLayer {
public:
    int Startup(WORD wVersionRequested, WSADATA* pData) override {
        // Version 2.2 is what there is; an older request is refused, as Windows does.
        if ((wVersionRequested & 0xFF) < 2 || pData == nullptr) {
            return WSAVERNOTSUPPORTED;
        }
        pData->wVersion = 0x0202;
        pData->wHighVersion = 0x0202;
        return 0;
    }

    int Cleanup() override { return 0; }

    SOCKET Socket(int af, int type, int protocol) override {
        if (af != WS_AF_INET || type != WS_SOCK_DGRAM || protocol != WS_IPPROTO_UDP) {
            Fail(EAFNOSUPPORT);
            return INVALID_SOCKET;
        }
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        if (fd < 0) {
            Fail(errno);
            return INVALID_SOCKET;
        }
        // Linux caps the queue at what it allows a user (net.core.rmem_max) and counts
        // what it drops all the same.
        const int nQueueBytes = kReceiveQueueBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nQueueBytes, sizeof nQueueBytes);
        const int nOn = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &nOn, sizeof nOn);
        m_sockets[fd] = {0, std::make_unique<ReceiveBatch>(), nullptr};
        return static_cast<SOCKET>(fd);
    }

    int SetSockOpt(SOCKET s, int level, int optname, const void* pValue, int nLength) override {
        if (pValue == nullptr || nLength < static_cast<int>(sizeof(int))) {
            return Fail(EFAULT);
        }
        int nValue = 0;
        std::memcpy(&nValue, pValue, sizeof nValue);
        if (level == WS_IPPROTO_IP && optname == WS_IP_UNICAST_IF) {
            // Linux has no such option; the limited broadcast, which names its interface
            // itself, is the one send that needs it.
            const auto nIndex = static_cast<unsigned>(ntohl(static_cast<uint32_t>(nValue)));
            char szName[IF_NAMESIZE];
            const auto it = m_sockets.find(Fd(s));
            if (it == m_sockets.end() ||
                (nIndex != 0 && if_indextoname(nIndex, szName) == nullptr)) {
                return Fail(EINVAL);
            }
            it->second.nOutIndex = nIndex;
            return 0;
        }
        if (level != WS_SOL_SOCKET || optname != WS_SO_BROADCAST) {
            return Fail(ENOPROTOOPT);
        }
        if (::setsockopt(Fd(s), SOL_SOCKET, SO_BROADCAST, &nValue, sizeof nValue) != 0) {
            return Fail(errno);
        }
        return 0;
    }

    int SendTo(SOCKET s, const char* pBuffer, int nLength, int flags, const SOCKADDR_IN* pTo,
               int nToLength) override {
        if (pTo == nullptr || nToLength < static_cast<int>(sizeof(SOCKADDR_IN)) || nLength < 0) {
            return Fail(EFAULT);
        }
        const sockaddr_in to = ToPosix(*pTo);
        if (to.sin_addr.s_addr == INADDR_BROADCAST) {
            const ifaddrs* pInterfaces = InterfacesOf(Fd(s));
            const auto it = m_sockets.find(Fd(s));
            const unsigned nOutIndex = it != m_sockets.end() ? it->second.nOutIndex : 0;
            return pInterfaces != nullptr
                       ? SendLimitedBroadcast(Fd(s), pBuffer, nLength, to, pInterfaces, nOutIndex)
                       : Fail(errno);
        }
        const ssize_t nSent = RetryOnEintr([&] {
            return ::sendto(Fd(s), pBuffer, static_cast<size_t>(nLength), flags | MSG_NOSIGNAL,
                            reinterpret_cast<const sockaddr*>(&to), sizeof to);
        });
        return nSent >= 0 ? static_cast<int>(nSent) : Fail(errno);
    }

    int IoctlInterfaceList(SOCKET s, INTERFACE_INFO* pList, DWORD cbList,
                           DWORD* pcbReturned) override {
        const ifaddrs* pInterfaces = InterfacesOf(Fd(s));
        if (pInterfaces == nullptr) {
            return Fail(errno);
        }
        const DWORD nCapacity = static_cast<DWORD>(cbList / sizeof(INTERFACE_INFO));
        DWORD nRecords = 0;
        for (const ifaddrs* pEntry = pInterfaces; pEntry; pEntry = pEntry->ifa_next) {
            if (!IsUpIPv4(pEntry)) {
                continue;
            }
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

    int Select(WS_FD_SET* pReadSet, const WS_TIMEVAL* pTimeout) override {
        if (pReadSet == nullptr || pReadSet->fd_count == 0) {
            return Fail(EINVAL);
        }
        // A socket with datagrams read or queued is ready without a wait.
        WS_FD_SET ready{};
        for (UINT i = 0; i < pReadSet->fd_count; ++i) {
            ReceiveBatch* pBatch = BatchOf(Fd(pReadSet->fd_array[i]));
            if (pBatch != nullptr &&
                (pBatch->HasDatagram() || pBatch->HasError() ||
                 (pBatch->MayHaveMore() && pBatch->Fill(Fd(pReadSet->fd_array[i]))))) {
                FdSet(pReadSet->fd_array[i], &ready);
            }
        }
        if (ready.fd_count > 0) {
            *pReadSet = ready;
            return static_cast<int>(ready.fd_count);
        }
        std::array<pollfd, std::size(WS_FD_SET{}.fd_array)> polled{};
        const UINT nPolled = std::min<UINT>(pReadSet->fd_count, polled.size());
        for (UINT i = 0; i < nPolled; ++i) {
            polled[i] = {Fd(pReadSet->fd_array[i]), POLLIN, 0};
        }
        // Rounded up, so a short timeout still waits rather than spins.
        const int nTimeoutMs =
            pTimeout == nullptr
                ? -1
                : static_cast<int>(pTimeout->tv_sec * 1000 + (pTimeout->tv_usec + 999) / 1000);
        const int nReady = RetryOnEintr([&] { return ::poll(polled.data(), nPolled, nTimeoutMs); });
        if (nReady < 0) {
            return Fail(errno);
        }
        GatherWhenBusy(nReady, nTimeoutMs);
        FdZero(pReadSet);
        for (UINT i = 0; i < nPolled; ++i) {
            if ((polled[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0) {
                FdSet(static_cast<SOCKET>(polled[i].fd), pReadSet);
            }
        }
        return static_cast<int>(pReadSet->fd_count);
    }

    int RecvFrom(SOCKET s, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom,
                 int* pnFromLength) override {
        if (nLength < 0) {
            return Fail(EINVAL);
        }
        // Windows refuses a sender buffer too small for the address before it receives.
        if (pFrom != nullptr &&
            (pnFromLength == nullptr || *pnFromLength < static_cast<int>(sizeof(SOCKADDR_IN)))) {
            return Fail(EFAULT);
        }
        // Datagrams already read go first, in order. A plain receive that fits a slot
        // reads a batch; others (flags, a larger buffer) read one datagram as it is.
        ReceiveBatch* pBatch = BatchOf(Fd(s));
        const bool bFromBatch =
            pBatch != nullptr &&
            (pBatch->HasDatagram() || pBatch->HasError() ||
             (flags == 0 && static_cast<size_t>(nLength) <= ReceiveBatch::kSlotBytes));
        if (!bFromBatch) {
            return ReceiveOne(s, pBuffer, nLength, flags, pFrom, pnFromLength);
        }
        // Without a select before it, the receive waits, as a blocking one does.
        while (!pBatch->HasDatagram() && !pBatch->HasError() && !pBatch->Fill(Fd(s))) {
            pollfd entry{Fd(s), POLLIN, 0};
            if (RetryOnEintr([&] { return ::poll(&entry, 1, -1); }) < 0) {
                return Fail(errno);
            }
        }
        if (pBatch->HasError()) {
            return Fail(pBatch->TakeError());
        }
        const ReceiveBatch::Datagram datagram = pBatch->Take();
        if (datagram.nDroppedSoFar) {
            m_sockets[Fd(s)].nDropped = *datagram.nDroppedSoFar;
        }
        if (pFrom != nullptr) {
            *pFrom = FromPosix(datagram.from);
            *pnFromLength = sizeof(SOCKADDR_IN);
        }
        // A datagram cut by its slot is too long for the buffer too: it fits a slot.
        if (datagram.nLength > static_cast<size_t>(nLength) ||
            datagram.nLength > ReceiveBatch::kSlotBytes) {
            return Fail(EMSGSIZE);
        }
        std::memcpy(pBuffer, datagram.pData, datagram.nLength);
        return static_cast<int>(datagram.nLength);
    }

    int Shutdown(SOCKET s, int how) override {
        const int nHow = how == SD_BOTH ? SHUT_RDWR : how;
        return ::shutdown(Fd(s), nHow) == 0 ? 0 : Fail(errno);
    }

    int CloseSocket(SOCKET s) override {
        m_sockets.erase(Fd(s));
        return ::close(Fd(s)) == 0 ? 0 : Fail(errno);
    }

    int LastError() override { return t_nLastError; }

    // An unconnected socket on Linux is never told of ICMP errors: nothing to switch off.
    int IoctlUdpConnReset(SOCKET /*s*/, bool /*bReport*/) override { return 0; }

    int FindInterface(const char* pszName, NamedInterface* pInterface) override {
        const IfAddrsList list = ReadInterfaces();
        if (!list || pszName == nullptr || pInterface == nullptr) {
            return Fail(list ? EFAULT : errno);
        }
        unsigned nIndex = if_nametoindex(pszName);
        char szName[IF_NAMESIZE] = {};
        if (nIndex == 0 && IsDecimal(pszName) && std::strlen(pszName) < 10 &&
            if_indextoname(static_cast<unsigned>(std::atol(pszName)), szName) != nullptr) {
            nIndex = static_cast<unsigned>(std::atol(pszName));
            pszName = szName;
        }
        if (nIndex == 0) {
            return Fail(ENODEV);
        }
        *pInterface = NamedInterface{nIndex, false, 0, {}};
        for (const ifaddrs* pEntry = list.get(); pEntry; pEntry = pEntry->ifa_next) {
            if (std::strcmp(pEntry->ifa_name, pszName) != 0) {
                continue;
            }
            pInterface->bOperational = IsUpAndRunning(pEntry);
            if (pEntry->ifa_addr != nullptr && pEntry->ifa_addr->sa_family == AF_INET &&
                pInterface->nAddresses < static_cast<int>(std::size(pInterface->addresses))) {
                const in_addr address = IPv4Of(pEntry->ifa_addr);
                std::memcpy(pInterface->addresses[pInterface->nAddresses++].s_b, &address, 4);
            }
        }
        return 0;
    }

    int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) override {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* pResult = nullptr;
        const int nError = getaddrinfo(pszName, nullptr, &hints, &pResult);
        if (nError != 0) {
            t_nLastError = nError == EAI_NONAME   ? WSAHOST_NOT_FOUND
                           : nError == EAI_AGAIN  ? WSATRY_AGAIN
                           : nError == EAI_NODATA ? WSANO_DATA
                                                  : WSANO_RECOVERY;
            return SOCKET_ERROR;
        }
        int nAddresses = 0;
        for (const addrinfo* p = pResult; p != nullptr; p = p->ai_next) {
            if (nAddresses < nCapacity && p->ai_family == AF_INET) {
                const in_addr address = IPv4Of(p->ai_addr);
                std::memcpy(pAddresses[nAddresses++].s_b, &address, 4);
            }
        }
        freeaddrinfo(pResult);
        return nAddresses;
    }

    DWORD DroppedDatagrams(SOCKET s) override {
        const auto it = m_sockets.find(Fd(s));
        return it != m_sockets.end() ? it->second.nDropped : 0;
    }

private:
    // What the layer keeps for each socket it made.
    struct SocketState {
        DWORD nDropped = 0;  // with SO_RXQ_OVFL every datagram brings the count so far
        std::unique_ptr<ReceiveBatch> pBatch;
        IfAddrsList interfaces;  // read at the first need, for the socket's whole life
        unsigned nOutIndex = 0;  // IP_UNICAST_IF: the limited broadcast's one interface
    };

    ReceiveBatch* BatchOf(int fd) {
        const auto it = m_sockets.find(fd);
        return it != m_sockets.end() ? it->second.pBatch.get() : nullptr;
    }

    // The interface list of a socket's search; null with errno set when it cannot be read.
    const ifaddrs* InterfacesOf(int fd) {
        const auto it = m_sockets.find(fd);
        if (it == m_sockets.end()) {
            m_unownedInterfaces = ReadInterfaces();
            return m_unownedInterfaces.get();
        }
        if (!it->second.interfaces) {
            it->second.interfaces = ReadInterfaces();
        }
        return it->second.interfaces.get();
    }

    // One datagram, received as it is.
    int ReceiveOne(SOCKET s, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom,
                   int* pnFromLength) {
        sockaddr_in from{};
        iovec data{pBuffer, static_cast<size_t>(nLength)};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(uint32_t))] = {};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // MSG_TRUNC makes Linux tell the datagram's real length, so a datagram that
        // did not fit fails the receive as on Windows instead of being cut silently.
        const ssize_t nReceived =
            RetryOnEintr([&] { return ::recvmsg(Fd(s), &message, flags | MSG_TRUNC); });
        if (nReceived < 0) {
            return Fail(errno);
        }
        if (const std::optional<uint32_t> nDropped = DropCountOf(message)) {
            m_sockets[Fd(s)].nDropped = *nDropped;
        }
        if (pFrom != nullptr) {
            *pFrom = FromPosix(from);
            *pnFromLength = sizeof(SOCKADDR_IN);
        }
        if (nReceived > nLength) {
            return Fail(EMSGSIZE);
        }
        return static_cast<int>(nReceived);
    }

    // When datagrams come thick and fast (a wait that ended within kBusyGapUs of the one
    // before), the layer lets more of them gather before the search reads: one read then
    // takes a batch instead of one datagram a wake-up. A reply is taken in a moment
    // later, well inside the search's time rules; a quiet network is not delayed.
    void GatherWhenBusy(int nReady, int nTimeoutMs) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t nNowUs = int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
        const bool bBusy = nReady > 0 && m_nLastWakeUs != 0 && nNowUs - m_nLastWakeUs < kBusyGapUs;
        m_nLastWakeUs = nReady > 0 ? nNowUs : 0;
        if (bBusy && (nTimeoutMs < 0 || nTimeoutMs * 1000 > kGatherUs)) {
            const timespec gather{0, kGatherUs * 1000};
            nanosleep(&gather, nullptr);
        }
    }

    static constexpr int64_t kBusyGapUs = 5000;
    static constexpr long kGatherUs = 2000;
    int64_t m_nLastWakeUs = 0;  // when the last wait ended with a datagram, 0 after a quiet one

    std::map<int, SocketState> m_sockets;  // by descriptor
    IfAddrsList m_unownedInterfaces;       // for a socket the layer did not make
    static INTERFACE_INFO MakeInterfaceInfo(const ifaddrs& entry) {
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
};

}  // namespace

SocketLayer& SystemSocketLayer() {
    static PosixLayer layer;
    return layer;
}

}  // namespace ws
