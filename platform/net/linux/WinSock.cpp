// The socket layer over POSIX, with the Windows results the search relies on:
// - the limited broadcast goes out of every interface that is up and running (loopback
//   only when it is the only one), even without a route
//   (platform/net/linux/LimitedBroadcast.cpp);
// - the interface list holds the IPv4 addresses of interfaces that are up and running
//   (platform/net/linux/InterfaceList.cpp);
// - a datagram longer than the buffer fails the receive with WSAEMSGSIZE, and errors are
//   Windows codes (platform/net/linux/SocketCalls.cpp).
// What a search asks of the system is kept small: the interface list is read once for a
// socket, and the datagrams queued at it are read in batches
// (platform/net/linux/ReceiveBatch.cpp), so a select while some are waiting needs no poll
// (platform/net/linux/SelectEmulation.cpp). This class keeps what the layer knows of each
// socket and hands every call to those pieces.

// First, before the system headers define htons and friends as macros.
#include "platform/net/WinSock.h"

#include <net/if.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/linux/InterfaceList.h"
#include "platform/net/linux/LimitedBroadcast.h"
#include "platform/net/linux/NameLookup.h"
#include "platform/net/linux/NetStat.h"
#include "platform/net/linux/ReceiveBatch.h"
#include "platform/net/linux/SelectEmulation.h"
#include "platform/net/linux/SocketCalls.h"
#include "platform/net/linux/TcpProbe.h"

namespace ws {
namespace {

using namespace posix;

int Fd(SOCKET s) {
    return static_cast<int>(s);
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
        const int fd = OpenDatagramSocket();
        if (fd < 0) {
            return INVALID_SOCKET;
        }
        m_sockets[fd] = {0, std::make_unique<ReceiveBatch>(), InterfaceList{}, 0, {}, {}, {}};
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
        return SetBroadcast(Fd(s), nValue);
    }

    int SendTo(SOCKET s, const char* pBuffer, int nLength, int flags, const SOCKADDR_IN* pTo,
               int nToLength) override {
        if (pTo == nullptr || nToLength < static_cast<int>(sizeof(SOCKADDR_IN)) || nLength < 0) {
            return Fail(EFAULT);
        }
        const sockaddr_in to = ToPosix(*pTo);
        if (to.sin_addr.s_addr != INADDR_BROADCAST) {
            return SendDatagram(Fd(s), pBuffer, nLength, flags, to);
        }
        const InterfaceList& interfaces = InterfacesOf(Fd(s));
        if (!interfaces.IsRead()) {
            return Fail(errno);
        }
        const auto it = m_sockets.find(Fd(s));
        const unsigned nOutIndex = it != m_sockets.end() ? it->second.nOutIndex : 0;
        std::vector<InterfaceName> ignored;
        return SendLimitedBroadcast(
            Fd(s), pBuffer, nLength, to, interfaces, nOutIndex,
            it != m_sockets.end() ? it->second.broadcastInterfaces : ignored);
    }

    int IoctlInterfaceList(SOCKET s, INTERFACE_INFO* pList, DWORD cbList,
                           DWORD* pcbReturned) override {
        const InterfaceList& interfaces = InterfacesOf(Fd(s));
        if (!interfaces.IsRead()) {
            return Fail(errno);
        }
        return FillInterfaceInfo(interfaces, pList, cbList, pcbReturned);
    }

    int Select(WS_FD_SET* pReadSet, const WS_TIMEVAL* pTimeout) override {
        return m_select.Select(pReadSet, pTimeout, [this](int fd) { return BatchOf(fd); });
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
        std::optional<uint32_t> nDropped;
        std::optional<in_pktinfo> arrival;
        const int nResult = bFromBatch ? ReceiveBatched(Fd(s), *pBatch, pBuffer, nLength, pFrom,
                                                        pnFromLength, nDropped, arrival)
                                       : ReceiveOne(Fd(s), pBuffer, nLength, flags, pFrom,
                                                    pnFromLength, nDropped, arrival);
        if (nDropped) {
            m_sockets[Fd(s)].nDropped = *nDropped;
        }
        if (const auto it = m_sockets.find(Fd(s)); it != m_sockets.end()) {
            it->second.lastArrival = arrival;
        }
        return nResult;
    }

    int Shutdown(SOCKET s, int how) override { return posix::Shutdown(Fd(s), how); }

    int CloseSocket(SOCKET s) override {
        m_sockets.erase(Fd(s));
        return Close(Fd(s));
    }

    int LastError() override { return posix::LastError(); }

    // An unconnected socket on Linux is never told of ICMP errors: nothing to switch off.
    int IoctlUdpConnReset(SOCKET /*s*/, bool /*bReport*/) override { return 0; }

    int FindInterface(const char* pszName, NamedInterface* pInterface) override {
        const InterfaceList interfaces = InterfaceList::Read();
        if (!interfaces.IsRead() || pszName == nullptr || pInterface == nullptr) {
            return Fail(interfaces.IsRead() ? EFAULT : errno);
        }
        return FindNamedInterface(interfaces, pszName, pInterface);
    }

    int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) override {
        return posix::ResolveIPv4(pszName, pAddresses, nCapacity);
    }

    int BroadcastInterfaces(SOCKET s, InterfaceName* pNames, int nCapacity) override {
        const auto it = m_sockets.find(Fd(s));
        if (it == m_sockets.end()) {
            return 0;
        }
        const std::vector<InterfaceName>& names = it->second.broadcastInterfaces;
        return CopyInterfaceNames(names.data(), names.size(), pNames, nCapacity);
    }

    DWORD DroppedDatagrams(SOCKET s) override {
        const auto it = m_sockets.find(Fd(s));
        return it != m_sockets.end() ? it->second.nDropped : 0;
    }

    bool ProbeTcp(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
                  TcpAnswer* pAnswers) override {
        return ProbeTcpPorts(pAddresses, nAddresses, nPort, dwTimeoutMs, pAnswers);
    }

    bool ReversePathDrops(unsigned long long* pnDrops) override {
        const std::optional<uint64_t> nDrops = ReadNetStatCounter("IPReversePathFilter");
        if (nDrops) {
            *pnDrops = *nDrops;
        }
        return nDrops.has_value();
    }

    // Read when asked, not for every datagram: the search asks for the devices it lists.
    int LastArrival(SOCKET s, Arrival* pArrival) override {
        const auto it = m_sockets.find(Fd(s));
        if (it == m_sockets.end() || !it->second.lastArrival) {
            return 0;
        }
        const in_pktinfo& arrival = *it->second.lastArrival;
        const auto nIndex = static_cast<unsigned>(arrival.ipi_ifindex);
        InterfaceList& interfaces = it->second.arrivalInterfaces;
        if (interfaces.IsRead() &&
            FillArrival(interfaces, nIndex, arrival.ipi_spec_dst, pArrival)) {
            return 1;
        }
        interfaces = InterfaceList::Read();
        return FillArrival(interfaces, nIndex, arrival.ipi_spec_dst, pArrival);
    }

private:
    // What the layer keeps for each socket it made.
    struct SocketState {
        DWORD nDropped = 0;  // with SO_RXQ_OVFL every datagram brings the count so far
        std::unique_ptr<ReceiveBatch> pBatch;
        InterfaceList interfaces;  // read at the first need, for the socket's whole life
        unsigned nOutIndex = 0;    // IP_UNICAST_IF: the limited broadcast's one interface
        std::vector<InterfaceName> broadcastInterfaces;  // the last limited broadcast's
        std::optional<in_pktinfo> lastArrival;           // of the last datagram received
        // Where devices arrived: read at the first, again when one comes by an interface
        // the list does not hold (or without an IPv4 address there), not for each device.
        InterfaceList arrivalInterfaces;
    };

    ReceiveBatch* BatchOf(int fd) {
        const auto it = m_sockets.find(fd);
        return it != m_sockets.end() ? it->second.pBatch.get() : nullptr;
    }

    // The interface list of a socket's search; not read, with errno set, when the system
    // cannot say.
    const InterfaceList& InterfacesOf(int fd) {
        const auto it = m_sockets.find(fd);
        if (it == m_sockets.end()) {
            m_unownedInterfaces = InterfaceList::Read();
            return m_unownedInterfaces;
        }
        if (!it->second.interfaces.IsRead()) {
            it->second.interfaces = InterfaceList::Read();
        }
        return it->second.interfaces;
    }

    std::map<int, SocketState> m_sockets;  // by descriptor
    InterfaceList m_unownedInterfaces;     // for a socket the layer did not make
    SelectEmulation m_select;
};

}  // namespace

SocketLayer& SystemSocketLayer() {
    static PosixLayer layer;
    return layer;
}

}  // namespace ws
