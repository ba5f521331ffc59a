// The Windows Sockets calls: each goes to the current socket layer.
#include "platform/net/WinSock.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace ws {
namespace {

// Socket calls pass through one replaceable layer, held in this pointer; null stands for the
// system's own layer. The choice is made anew at each call, so a swap takes effect with the next
// one. The pointer is shared by all threads without a lock, and nothing here deletes the layer, so
// whoever sets one must keep it alive until it is replaced. The set helpers, the name copy and the
// address formatting work on the caller's data alone and never reach the layer.
SocketLayer* g_pLayer = nullptr;

SocketLayer& Layer() {
    return g_pLayer != nullptr ? *g_pLayer : SystemSocketLayer();
}

}  // namespace

// The result is null if the system's layer was in use; passing it back in restores that state.
SocketLayer* SetSocketLayer(SocketLayer* pLayer) {
    SocketLayer* pPrevious = g_pLayer;
    g_pLayer = pLayer;
    return pPrevious;
}

int WSAStartup(WORD wVersionRequested, WSADATA* pData) {
    return Layer().Startup(wVersionRequested, pData);
}

int WSACleanup() {
    return Layer().Cleanup();
}

int WSAGetLastError() {
    return Layer().LastError();
}

SOCKET socket(int af, int type, int protocol) {
    return Layer().Socket(af, type, protocol);
}

int setsockopt(SOCKET s, int level, int optname, const char* pValue, int nLength) {
    return Layer().SetSockOpt(s, level, optname, pValue, nLength);
}

int sendto(SOCKET s, const char* pBuffer, int nLength, int flags, const SOCKADDR_IN* pTo,
           int nToLength) {
    return Layer().SendTo(s, pBuffer, nLength, flags, pTo, nToLength);
}

int WSAIoctl(SOCKET s, DWORD dwControlCode, const void* pInBuffer, DWORD cbInBuffer,
             void* pOutBuffer, DWORD cbOutBuffer, DWORD* pcbReturned, void* /*pOverlapped*/,
             void* /*pCompletionRoutine*/) {
    if (dwControlCode == SIO_GET_INTERFACE_LIST) {
        return Layer().IoctlInterfaceList(s, static_cast<INTERFACE_INFO*>(pOutBuffer), cbOutBuffer,
                                          pcbReturned);
    }
    // The flag is read only from a buffer that can hold a whole BOOL. It is copied out bytewise
    // because a void pointer promises no alignment, and any nonzero value counts as true.
    if (dwControlCode == SIO_UDP_CONNRESET && pInBuffer != nullptr && cbInBuffer >= sizeof(BOOL)) {
        BOOL bReport = FALSE;
        std::memcpy(&bReport, pInBuffer, sizeof bReport);
        return Layer().IoctlUdpConnReset(s, bReport != FALSE);
    }
    return SOCKET_ERROR;
}

int select(int /*nfds*/, WS_FD_SET* pReadSet, WS_FD_SET* /*pWriteSet*/, WS_FD_SET* /*pExceptSet*/,
           const WS_TIMEVAL* pTimeout) {
    return Layer().Select(pReadSet, pTimeout);
}

bool FdIsSet(SOCKET s, const WS_FD_SET* pSet) {
    for (UINT i = 0; i < pSet->fd_count; ++i) {
        if (pSet->fd_array[i] == s) {
            return true;
        }
    }
    return false;
}

// Old entries stay in the array, but the lookups stop at fd_count and so never see them.
void FdZero(WS_FD_SET* pSet) {
    pSet->fd_count = 0;
}

// A socket already present is not added twice, and once all 64 places are taken a further one is
// silently left out.
void FdSet(SOCKET s, WS_FD_SET* pSet) {
    if (!FdIsSet(s, pSet) && pSet->fd_count < std::size(pSet->fd_array)) {
        pSet->fd_array[pSet->fd_count++] = s;
    }
}

int recvfrom(SOCKET s, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom,
             int* pnFromLength) {
    return Layer().RecvFrom(s, pBuffer, nLength, flags, pFrom, pnFromLength);
}

int shutdown(SOCKET s, int how) {
    return Layer().Shutdown(s, how);
}

int closesocket(SOCKET s) {
    return Layer().CloseSocket(s);
}

DWORD DroppedDatagrams(SOCKET s) {
    return Layer().DroppedDatagrams(s);
}

// With no addresses there is nothing to probe: the result is true and pAnswers stays untouched.
bool ProbeTcp(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
              TcpAnswer* pAnswers) {
    return nAddresses <= 0 ||
           Layer().ProbeTcp(pAddresses, nAddresses, nPort, dwTimeoutMs, pAnswers);
}

bool ReversePathDrops(unsigned long long* pnDrops) {
    return pnDrops != nullptr && Layer().ReversePathDrops(pnDrops);
}

int LastArrival(SOCKET s, Arrival* pArrival) {
    return pArrival != nullptr ? Layer().LastArrival(s, pArrival) : 0;
}

// The result is the full count, not the number copied: with 5 names and room for 3, it copies 3
// and returns 5, so callers must limit their loops to nCapacity.
int CopyInterfaceNames(const InterfaceName* pFrom, size_t nNames, InterfaceName* pTo,
                       int nCapacity) {
    for (size_t i = 0; i < nNames && i < static_cast<size_t>(nCapacity); ++i) {
        pTo[i] = pFrom[i];
    }
    return static_cast<int>(nNames);
}

int BroadcastInterfaces(SOCKET s, InterfaceName* pNames, int nCapacity) {
    return Layer().BroadcastInterfaces(s, pNames, nCapacity);
}

int FindInterface(const char* pszName, NamedInterface* pInterface) {
    return Layer().FindInterface(pszName, pInterface);
}

int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) {
    return Layer().ResolveIPv4(pszName, pAddresses, nCapacity);
}

const char* inet_ntoa(IN_ADDR address) {
    thread_local char szText[16];
    std::snprintf(szText, sizeof szText, "%u.%u.%u.%u", address.s_b[0], address.s_b[1],
                  address.s_b[2], address.s_b[3]);
    return szText;
}

const char* inet_ntop(int af, const void* pAddress, char* pszBuffer, size_t nSize) {
    if (af != WS_AF_INET || pAddress == nullptr || pszBuffer == nullptr) {
        return nullptr;
    }
    const auto* pBytes = static_cast<const BYTE*>(pAddress);
    const int nWritten =
        std::snprintf(pszBuffer, nSize, "%u.%u.%u.%u", pBytes[0], pBytes[1], pBytes[2], pBytes[3]);
    return nWritten > 0 && static_cast<size_t>(nWritten) < nSize ? pszBuffer : nullptr;
}

}  // namespace ws
