// A scripted network and clock for the search: interface lists, replies at given times,
// failures with given error codes. Time passes only in select, by its timeout or up to the
// next scripted event, so a whole search runs in no real time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/WinSock.h"
#include "platform/os/TickCount.h"
#include "support/Addresses.h"

namespace test {

class FakeNetwork : public ws::SocketLayer, public platform::TickSource {
public:
    struct Event {
        DWORD dwAfterMs;  // after the search's last send
        std::string bytes;
        SOCKADDR_IN from;
        int nRecvError = 0;                  // the receive fails with this code instead
        int nSelectError = 0;                // select fails with this code instead
        std::optional<ws::Arrival> arrival;  // where it arrived, when the system says
    };

    explicit FakeNetwork(DWORD dwStart = 1000000) : m_dwNow(dwStart) {
        m_pPreviousLayer = ws::SetSocketLayer(this);
        m_pPreviousClock = platform::SetTickSource(this);
    }
    ~FakeNetwork() override {
        ws::SetSocketLayer(m_pPreviousLayer);
        platform::SetTickSource(m_pPreviousClock);
    }

    // A reply datagram from a device.
    void Reply(DWORD dwAfterMs, std::string bytes, const char* pszFrom = "10.77.1.5",
               WORD nPort = 9959) {
        m_events.push_back({dwAfterMs, std::move(bytes), Address(pszFrom, nPort), 0, 0, {}});
    }
    // The last datagram scripted arrived on this interface, at this address of ours.
    void HeardOn(const char* pszInterface, const char* pszAddress, const char* pszMask) {
        ws::Arrival arrival{};
        std::snprintf(arrival.name.szName, sizeof arrival.name.szName, "%s", pszInterface);
        arrival.address = Address(pszAddress, 0).sin_addr;
        arrival.mask = Address(pszMask, 0).sin_addr;
        m_events.back().arrival = arrival;
    }
    void RecvError(DWORD dwAfterMs, int nError) {
        m_events.push_back({dwAfterMs, "", {}, nError, 0, {}});
    }
    void SelectError(DWORD dwAfterMs, int nError) {
        m_events.push_back({dwAfterMs, "", {}, 0, nError, {}});
    }

    // Script.
    std::vector<INTERFACE_INFO> m_interfaces = {Interface("10.77.1.1", "255.255.255.0")};
    bool m_bInterfaceQueryFails = false;
    int m_nSocketError = 0;
    int m_nFailSendNumber = -1;  // the send (0 = first) that fails with m_nSendError
    int m_nSendError = 0;
    int m_nShortSendNumber = -1;  // the send that reports 3 bytes sent
    // After this send (0 = first) an ICMP port unreachable comes back. As on Windows, the
    // next send then fails with WSAECONNRESET unless SIO_UDP_CONNRESET switched that off.
    int m_nIcmpAfterSend = -1;
    std::deque<Event> m_events;

    std::vector<std::string> m_unroutable;  // addresses whose send fails with WSAENETUNREACH
    std::map<std::string, ws::NamedInterface> m_namedInterfaces;
    std::map<std::string, std::vector<std::string>> m_hosts;  // what a name resolves to
    int m_nResolveError = ws::WSAHOST_NOT_FOUND;              // for a name not in m_hosts
    DWORD m_nDropped = 0;  // datagrams the system says it dropped
    // Or one reading after another, each the count so far; the last one stays.
    std::deque<DWORD> m_droppedReadings;
    // What a TCP connection to an address meets; an address not named: no answer in time.
    std::map<std::string, ws::TcpAnswer> m_tcpAnswers;
    struct TcpProbe {
        int nAddresses;
        WORD nPort;
        DWORD dwTimeoutMs;
    };
    std::vector<TcpProbe> m_tcpProbes;
    bool m_bTcpProbeFails = false;  // no socket can be made: WSAEMFILE
    // The reverse-path filter's count at each reading, in turn; none: the system keeps none.
    std::deque<unsigned long long> m_reversePathDrops;
    // The interfaces a send to 255.255.255.255 leaves by; none named unless a test does.
    std::vector<std::string> m_broadcastInterfaces;
    int m_nStartupResult = 0;
    WORD m_wGrantedVersion = 0x0202;

    // What happened.
    int m_nCleanups = 0;
    std::vector<std::string> m_sentTo;
    DWORD m_dwLastSend = 0;
    int m_nSelects = 0;
    bool m_bBroadcastSet = false;
    DWORD m_dwOutIndex = 0;        // IP_UNICAST_IF, in host byte order
    int m_nConnResetReports = -1;  // SIO_UDP_CONNRESET: -1 never set
    std::vector<DWORD> m_sendTimes;
    bool m_bShutDown = false;
    bool m_bClosed = false;
    DWORD m_dwNow;

    DWORD Now() override { return m_dwNow; }

    // As the real layers: version 2.2 is what there is, an older request is refused.
    int Startup(WORD wVersionRequested, ws::WSADATA* pData) override {
        if ((wVersionRequested & 0xFF) < 2 || pData == nullptr) {
            return ws::WSAVERNOTSUPPORTED;
        }
        pData->wVersion = pData->wHighVersion = m_wGrantedVersion;
        return m_nStartupResult;
    }
    int Cleanup() override {
        ++m_nCleanups;
        return 0;
    }

    ws::SOCKET Socket(int, int, int) override {
        if (m_nSocketError != 0) {
            m_nLastError = m_nSocketError;
            return ws::INVALID_SOCKET;
        }
        return kSocket;
    }

    int SetSockOpt(ws::SOCKET s, int level, int optname, const void* pValue, int) override {
        DWORD nValue = 0;
        std::memcpy(&nValue, pValue, sizeof nValue);
        if (s == kSocket && level == ws::WS_SOL_SOCKET && optname == ws::WS_SO_BROADCAST) {
            m_bBroadcastSet = nValue == 1;
        } else if (s == kSocket && level == ws::WS_IPPROTO_IP && optname == ws::WS_IP_UNICAST_IF) {
            m_dwOutIndex = ws::htonl(nValue);
        } else {
            m_nLastError = ws::WSAENOPROTOOPT;
            return ws::SOCKET_ERROR;
        }
        return 0;
    }

    int SendTo(ws::SOCKET, const char* pBuffer, int nLength, int, const SOCKADDR_IN* pTo,
               int) override {
        const int nNumber = static_cast<int>(m_sentTo.size());
        m_sentTo.push_back(Dotted(*pTo) + ":" + std::to_string(ws::ntohs(pTo->sin_port)) + " " +
                           std::string(pBuffer, static_cast<size_t>(nLength)));
        m_dwLastSend = m_dwNow;
        m_sendTimes.push_back(m_dwNow);
        if (nNumber == m_nFailSendNumber) {
            m_nLastError = m_nSendError;
            return ws::SOCKET_ERROR;
        }
        if (m_bIcmpPending && m_nConnResetReports != 0) {
            m_bIcmpPending = false;
            m_nLastError = ws::WSAECONNRESET;
            return ws::SOCKET_ERROR;
        }
        m_bIcmpPending = m_bIcmpPending || nNumber == m_nIcmpAfterSend;
        // As on the real layer, the limited broadcast needs an interface to leave by.
        if (Dotted(*pTo) == "255.255.255.255" && m_interfaces.empty()) {
            m_nLastError = ws::WSAENETUNREACH;
            return ws::SOCKET_ERROR;
        }
        for (const std::string& unroutable : m_unroutable) {
            if (Dotted(*pTo) == unroutable) {
                m_nLastError = ws::WSAENETUNREACH;
                return ws::SOCKET_ERROR;
            }
        }
        return nNumber == m_nShortSendNumber ? 3 : nLength;
    }

    int IoctlUdpConnReset(ws::SOCKET, bool bReport) override {
        m_nConnResetReports = bReport ? 1 : 0;
        return 0;
    }

    int FindInterface(const char* pszName, ws::NamedInterface* pInterface) override {
        const auto it = m_namedInterfaces.find(pszName);
        if (it == m_namedInterfaces.end()) {
            m_nLastError = ws::WSAEINVAL;
            return ws::SOCKET_ERROR;
        }
        *pInterface = it->second;
        return 0;
    }

    int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) override {
        const auto it = m_hosts.find(pszName);
        if (it == m_hosts.end()) {
            m_nLastError = m_nResolveError;
            return ws::SOCKET_ERROR;
        }
        int nFound = 0;
        for (const std::string& address : it->second) {
            if (nFound < nCapacity) {
                pAddresses[nFound++] = Address(address.c_str(), 0).sin_addr;
            }
        }
        return nFound;
    }

    int IoctlInterfaceList(ws::SOCKET, INTERFACE_INFO* pList, DWORD cbList,
                           DWORD* pcbReturned) override {
        if (m_bInterfaceQueryFails || cbList < m_interfaces.size() * sizeof(INTERFACE_INFO)) {
            m_nLastError = ws::WSAEFAULT;
            return ws::SOCKET_ERROR;
        }
        std::memcpy(pList, m_interfaces.data(), m_interfaces.size() * sizeof(INTERFACE_INFO));
        *pcbReturned = static_cast<DWORD>(m_interfaces.size() * sizeof(INTERFACE_INFO));
        return 0;
    }

    int Select(ws::WS_FD_SET* pReadSet, const ws::WS_TIMEVAL* pTimeout) override {
        ++m_nSelects;
        const DWORD dwTimeout =
            static_cast<DWORD>(pTimeout->tv_sec * 1000 + pTimeout->tv_usec / 1000);
        const int32_t nUntilNext =
            m_events.empty() ? INT32_MAX : static_cast<int32_t>(DueAt(m_events.front()) - m_dwNow);
        if (nUntilNext <= static_cast<int32_t>(dwTimeout)) {
            m_dwNow += nUntilNext > 0 ? static_cast<DWORD>(nUntilNext) : 0;
            if (m_events.front().nSelectError != 0) {
                m_nLastError = m_events.front().nSelectError;
                m_events.pop_front();
                return ws::SOCKET_ERROR;
            }
            return static_cast<int>(pReadSet->fd_count);
        }
        m_dwNow += dwTimeout;
        ws::FdZero(pReadSet);
        return 0;
    }

    int RecvFrom(ws::SOCKET, char* pBuffer, int nLength, int, SOCKADDR_IN* pFrom,
                 int* pnFromLength) override {
        // As Windows: a sender buffer too small fails before anything is received.
        if (pFrom != nullptr &&
            (pnFromLength == nullptr || *pnFromLength < static_cast<int>(sizeof(SOCKADDR_IN)))) {
            m_nLastError = ws::WSAEFAULT;
            return ws::SOCKET_ERROR;
        }
        const Event event = m_events.front();
        m_events.pop_front();
        m_lastArrival = event.arrival;
        if (event.nRecvError != 0) {
            m_nLastError = event.nRecvError;
            return ws::SOCKET_ERROR;
        }
        *pFrom = event.from;
        *pnFromLength = sizeof(SOCKADDR_IN);
        if (static_cast<int>(event.bytes.size()) > nLength) {
            m_nLastError = ws::WSAEMSGSIZE;
            return ws::SOCKET_ERROR;
        }
        std::memcpy(pBuffer, event.bytes.data(), event.bytes.size());
        return static_cast<int>(event.bytes.size());
    }

    int Shutdown(ws::SOCKET s, int how) override {
        m_bShutDown = s == kSocket && how == ws::SD_BOTH;
        return 0;
    }
    DWORD DroppedDatagrams(ws::SOCKET) override {
        if (!m_droppedReadings.empty()) {
            m_nDropped = m_droppedReadings.front();
            if (m_droppedReadings.size() > 1) {
                m_droppedReadings.pop_front();
            }
        }
        return m_nDropped;
    }
    bool ReversePathDrops(unsigned long long* pnDrops) override {
        if (m_reversePathDrops.empty()) {
            return false;
        }
        *pnDrops = m_reversePathDrops.front();
        m_reversePathDrops.pop_front();
        return true;
    }
    bool ProbeTcp(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
                  ws::TcpAnswer* pAnswers) override {
        m_tcpProbes.push_back({nAddresses, nPort, dwTimeoutMs});
        if (m_bTcpProbeFails) {
            m_nLastError = ws::WSAEMFILE;
            return false;
        }
        for (int i = 0; i < nAddresses; ++i) {
            const auto it = m_tcpAnswers.find(ws::inet_ntoa(pAddresses[i]));
            pAnswers[i] = it != m_tcpAnswers.end() ? it->second : ws::TcpAnswer::Timeout;
        }
        return true;
    }
    int LastArrival(ws::SOCKET, ws::Arrival* pArrival) override {
        if (!m_lastArrival) {
            return 0;
        }
        *pArrival = *m_lastArrival;
        return 1;
    }
    int BroadcastInterfaces(ws::SOCKET, ws::InterfaceName* pNames, int nCapacity) override {
        for (size_t i = 0; i < m_broadcastInterfaces.size() && i < static_cast<size_t>(nCapacity);
             ++i) {
            std::snprintf(pNames[i].szName, sizeof pNames[i].szName, "%s",
                          m_broadcastInterfaces[i].c_str());
        }
        return static_cast<int>(m_broadcastInterfaces.size());
    }
    int CloseSocket(ws::SOCKET s) override {
        m_bClosed = s == kSocket && m_bShutDown;
        return 0;
    }
    int LastError() override { return m_nLastError; }

private:
    std::optional<ws::Arrival> m_lastArrival;
    static constexpr ws::SOCKET kSocket = 7;

    DWORD DueAt(const Event& event) const { return m_dwLastSend + event.dwAfterMs; }

    ws::SocketLayer* m_pPreviousLayer;
    platform::TickSource* m_pPreviousClock;
    int m_nLastError = 0;
    bool m_bIcmpPending = false;
};

}  // namespace test
