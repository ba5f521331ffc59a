/*
 * Points the socket at one adapter after another with IP_UNICAST_IF, sends the same datagram
 * through each, then puts the caller's own choice back on the socket.
 */
#include "platform/net/windows/LimitedBroadcast.h"

#include <cstring>

#include "platform/net/windows/AdapterList.h"
#include "platform/net/windows/SocketCalls.h"

namespace ws::win32 {
namespace {

constexpr int kMostAdapters = 64;

}  // namespace

int SendLimitedBroadcast(SOCKET s, const char* pBuffer, int nLength, int flags,
                         const SOCKADDR_IN* pTo, int nToLength, DWORD dwOutIndex,
                         std::vector<InterfaceName>& sentBy) {
    sentBy.clear();
    system::BroadcastAdapter adapters[kMostAdapters];
    const int nAdapters = system::BroadcastAdapters(adapters, kMostAdapters);
    if (nAdapters < 0) {
        return system::SendTo(s, pBuffer, nLength, flags, pTo, nToLength);  // its own way
    }
    // Loopback can only be ruled out once the whole list has been seen. With dwOutIndex 0,
    // loopback plus one Ethernet adapter sends by Ethernet alone; loopback by itself is used.
    bool bOtherThanLoopback = false;
    for (int i = 0; i < nAdapters; ++i) {
        bOtherThanLoopback = bOtherThanLoopback || !adapters[i].bLoopback;
    }
    int nSent = SOCKET_ERROR;
    // Stands when no adapter was chosen, as when dwOutIndex is not in the list; otherwise the
    // latest failure replaces it.
    int nError = WSAENETUNREACH;
    for (int i = 0; i < nAdapters; ++i) {
        const system::BroadcastAdapter& adapter = adapters[i];
        const bool bChosen = dwOutIndex != 0 ? adapter.nIndex == dwOutIndex
                                             : !(bOtherThanLoopback && adapter.bLoopback);
        if (!bChosen) {
            continue;
        }
        // IP_UNICAST_IF takes the index in network byte order: 5 goes in as 0x05000000.
        const DWORD dwIndex = htonl(adapter.nIndex);
        if (system::SetSockOpt(s, WS_IPPROTO_IP, WS_IP_UNICAST_IF, &dwIndex, sizeof dwIndex) != 0) {
            nError = system::LastError();
            continue;
        }
        const int nResult = system::SendTo(s, pBuffer, nLength, flags, pTo, nToLength);
        if (nResult >= 0) {
            nSent = nResult;
            InterfaceName& name = sentBy.emplace_back();
            std::memcpy(name.szName, adapter.szName, sizeof name.szName);
        } else {
            nError = system::LastError();
        }
    }
    // Later sends leave by the routes again, or by the caller's interface.
    const DWORD dwRestore = htonl(dwOutIndex);
    system::SetSockOpt(s, WS_IPPROTO_IP, WS_IP_UNICAST_IF, &dwRestore, sizeof dwRestore);
    // Set after the restoring call, which could change the last error itself.
    if (nSent < 0) {
        system::SetLastError(nError);
    }
    return nSent;
}

}  // namespace ws::win32
