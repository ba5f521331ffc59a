// The socket layer on Windows: each call goes to the system's Windows Sockets as it is
// (platform/net/windows/SocketCalls.cpp), but for the limited broadcast, which leaves by
// every adapter (platform/net/windows/LimitedBroadcast.cpp). The interface list keeps the
// adapters that can send (platform/net/windows/AdapterList.cpp). This class keeps what
// the layer knows of each socket beyond what Windows keeps and hands every call to those
// pieces.
#include "platform/net/WinSock.h"

#include "platform/net/windows/AdapterList.h"
#include "platform/net/windows/LimitedBroadcast.h"
#include "platform/net/windows/NameLookup.h"
#include "platform/net/windows/SocketCalls.h"
#include "platform/net/windows/TcpProbe.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace ws {
namespace {

// The records the layer hands over have the system's layout byte for byte.
static_assert(sizeof(WS_FD_SET) == sizeof(UINT_PTR) + 64 * sizeof(SOCKET));
static_assert(sizeof(WS_TIMEVAL) == 2 * sizeof(long));

class Win32Layer : public SocketLayer {
public:
    int Startup(WORD wVersionRequested, WSADATA* pData) override {
        WORD wVersion = 0;
        WORD wHighVersion = 0;
        const int nResult = system::Startup(wVersionRequested, &wVersion, &wHighVersion);
        if (nResult == 0 && pData != nullptr) {
            pData->wVersion = wVersion;
            pData->wHighVersion = wHighVersion;
        }
        return nResult;
    }

    int Cleanup() override { return system::Cleanup(); }

    SOCKET Socket(int af, int type, int protocol) override {
        const SOCKET s = system::Socket(af, type, protocol);
        if (system::IsInvalid(s)) {
            return INVALID_SOCKET;
        }
        const int nQueueBytes = kReceiveQueueBytes;
        system::SetSockOpt(s, WS_SOL_SOCKET, kSoRcvBuf, &nQueueBytes, sizeof nQueueBytes);
        system::ReportArrivals(s);
        return s;
    }

    int SetSockOpt(SOCKET s, int level, int optname, const void* pValue, int nLength) override {
        const int nResult = system::SetSockOpt(s, level, optname, pValue, nLength);
        if (nResult == 0 && level == WS_IPPROTO_IP && optname == WS_IP_UNICAST_IF &&
            nLength >= static_cast<int>(sizeof(DWORD))) {
            DWORD dwIndex = 0;
            std::memcpy(&dwIndex, pValue, sizeof dwIndex);
            m_sockets[s].dwOutIndex = htonl(dwIndex);  // the same swap either way
        }
        return nResult;
    }

    int SendTo(SOCKET s, const char* pBuffer, int nLength, int flags, const SOCKADDR_IN* pTo,
               int nToLength) override {
        const bool bLimitedBroadcast =
            pTo != nullptr && std::memcmp(pTo->sin_addr.s_b, "\xFF\xFF\xFF\xFF", 4) == 0;
        if (!bLimitedBroadcast) {
            return system::SendTo(s, pBuffer, nLength, flags, pTo, nToLength);
        }
        SocketState& state = m_sockets[s];
        return win32::SendLimitedBroadcast(s, pBuffer, nLength, flags, pTo, nToLength,
                                           state.dwOutIndex, state.broadcastInterfaces);
    }

    int IoctlInterfaceList(SOCKET s, INTERFACE_INFO* pList, DWORD cbList,
                           DWORD* pcbReturned) override {
        uint32_t cbReturned = 0;
        const int nResult = system::Ioctl(s, SIO_GET_INTERFACE_LIST, pList, cbList, &cbReturned);
        if (nResult == 0 && pList != nullptr) {
            cbReturned =
                static_cast<uint32_t>(KeepOperational(pList, cbReturned / sizeof(INTERFACE_INFO)) *
                                      sizeof(INTERFACE_INFO));
        }
        if (pcbReturned != nullptr) {
            *pcbReturned = cbReturned;
        }
        return nResult;
    }

    int IoctlUdpConnReset(SOCKET s, bool bReport) override {
        const BOOL bValue = bReport ? TRUE : FALSE;
        return system::IoctlIn(s, SIO_UDP_CONNRESET, &bValue, sizeof bValue);
    }

    int FindInterface(const char* pszName, NamedInterface* pInterface) override {
        system::Adapter adapter{};
        if (pszName == nullptr || pInterface == nullptr ||
            !system::FindAdapter(pszName, &adapter)) {
            return SOCKET_ERROR;
        }
        *pInterface = NamedInterface{adapter.nIndex, adapter.bOperational, adapter.nAddresses, {}};
        for (int i = 0; i < adapter.nAddresses; ++i) {
            std::memcpy(pInterface->addresses[i].s_b, &adapter.addresses[i], 4);
        }
        return 0;
    }

    int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) override {
        constexpr int kMost = 64;
        uint32_t addresses[kMost];
        const int nFound =
            system::ResolveIPv4(pszName, addresses, nCapacity < kMost ? nCapacity : kMost);
        for (int i = 0; i < nFound; ++i) {
            std::memcpy(pAddresses[i].s_b, &addresses[i], 4);
        }
        return nFound;
    }

    int Select(WS_FD_SET* pReadSet, const WS_TIMEVAL* pTimeout) override {
        const long timeout[2] = {pTimeout != nullptr ? pTimeout->tv_sec : 0,
                                 pTimeout != nullptr ? pTimeout->tv_usec : 0};
        return system::Select(pReadSet, pTimeout != nullptr ? timeout : nullptr);
    }

    int RecvFrom(SOCKET s, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom,
                 int* pnFromLength) override {
        SocketState& state = m_sockets[s];
        return system::RecvFromWithArrival(s, pBuffer, nLength, flags, pFrom, pnFromLength,
                                           &state.bArrival, &state.nArrivalIndex,
                                           &state.nArrivalLocal);
    }

    bool ProbeTcp(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
                  TcpAnswer* pAnswers) override {
        std::vector<uint32_t> addresses(static_cast<size_t>(nAddresses));
        for (int i = 0; i < nAddresses; ++i) {
            std::memcpy(&addresses[static_cast<size_t>(i)], pAddresses[i].s_b, 4);
        }
        std::vector<int> answers(static_cast<size_t>(nAddresses));
        if (!system::ProbeTcpPorts(addresses.data(), nAddresses, nPort, dwTimeoutMs,
                                   answers.data())) {
            return false;
        }
        for (int i = 0; i < nAddresses; ++i) {
            pAnswers[i] = static_cast<TcpAnswer>(answers[static_cast<size_t>(i)]);
        }
        return true;
    }

    // Read when asked, not for every datagram: the search asks for the devices it lists.
    // The adapter is looked up once for each place a datagram arrived, not for every
    // device: the list of adapters is the same all search long.
    int LastArrival(SOCKET s, Arrival* pArrival) override {
        const auto it = m_sockets.find(s);
        if (it == m_sockets.end() || !it->second.bArrival) {
            return 0;
        }
        SocketState& state = it->second;
        const uint64_t nPlace = uint64_t{state.nArrivalIndex} << 32 | state.nArrivalLocal;
        auto found = state.arrivalAdapters.find(nPlace);
        if (found == state.arrivalAdapters.end()) {
            system::ArrivalAdapter lookedUp{};
            const bool bFound =
                system::FindArrivalAdapter(state.nArrivalIndex, state.nArrivalLocal, &lookedUp);
            found = state.arrivalAdapters.emplace(nPlace, std::make_pair(bFound, lookedUp)).first;
        }
        const auto& [bFound, adapter] = found->second;
        if (!bFound) {
            return 0;
        }
        *pArrival = Arrival{};
        std::memcpy(pArrival->name.szName, adapter.szName, sizeof pArrival->name.szName);
        std::memcpy(pArrival->address.s_b, &adapter.nAddress, 4);
        std::memcpy(pArrival->mask.s_b, &adapter.nMask, 4);
        return 1;
    }

    int Shutdown(SOCKET s, int how) override { return system::Shutdown(s, how); }

    int CloseSocket(SOCKET s) override {
        m_sockets.erase(s);
        return system::CloseSocket(s);
    }

    int BroadcastInterfaces(SOCKET s, InterfaceName* pNames, int nCapacity) override {
        const auto it = m_sockets.find(s);
        if (it == m_sockets.end()) {
            return 0;
        }
        const std::vector<InterfaceName>& names = it->second.broadcastInterfaces;
        return CopyInterfaceNames(names.data(), names.size(), pNames, nCapacity);
    }

    int LastError() override { return system::LastError(); }

    // DroppedDatagrams keeps the layer's default of 0: Windows does not say how many
    // datagrams it dropped.

private:
    static constexpr int kSoRcvBuf = 0x1002;

    // What the layer keeps for a socket beyond what Windows keeps.
    struct SocketState {
        DWORD dwOutIndex = 0;  // the caller's IP_UNICAST_IF, host byte order; 0: none
        std::vector<InterfaceName> broadcastInterfaces;  // the last limited broadcast's
        // Where the last datagram received arrived (IP_PKTINFO): the adapter's index and
        // the local address, network byte order.
        bool bArrival = false;
        uint32_t nArrivalIndex = 0;
        uint32_t nArrivalLocal = 0;
        // The adapters found for the places datagrams arrived at: index, local address.
        std::map<uint64_t, std::pair<bool, system::ArrivalAdapter>> arrivalAdapters;
    };

    std::map<SOCKET, SocketState> m_sockets;

    // What the search may send out of: interfaces that are up and whose adapter can send.
    // The list's flags say up or down; an adapter that is up without a carrier (a cable
    // pulled) shows only in its operational status. Where the system cannot tell, the
    // list stays as it is. Returns how many records are kept, moved to the front.
    static size_t KeepOperational(INTERFACE_INFO* pList, size_t nRecords) {
        constexpr int kCapacity = 256;
        uint32_t operational[kCapacity];
        const int nOperational = system::OperationalAddresses(operational, kCapacity);
        size_t nKept = 0;
        for (size_t i = 0; i < nRecords; ++i) {
            uint32_t address = 0;
            std::memcpy(&address, pList[i].iiAddress.AddressIn.sin_addr.s_b, sizeof address);
            bool bOperational = nOperational < 0;
            for (int j = 0; j < nOperational && !bOperational; ++j) {
                bOperational = operational[j] == address;
            }
            if ((pList[i].iiFlags & WS_IFF_UP) != 0 && bOperational) {
                pList[nKept++] = pList[i];
            }
        }
        return nKept;
    }
};

}  // namespace

SocketLayer& SystemSocketLayer() {
    static Win32Layer layer;
    return layer;
}

}  // namespace ws
