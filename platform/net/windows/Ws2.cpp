#include "platform/net/windows/Ws2.h"

#include <winsock2.h>
// After winsock2.h, which they need.
#include <iphlpapi.h>
#include <mswsock.h>
#include <ws2ipdef.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace ws::system {

int Startup(uint16_t wVersionRequested, uint16_t* pVersion, uint16_t* pHighVersion) {
    WSADATA data{};
    const int nResult = ::WSAStartup(wVersionRequested, &data);
    if (nResult == 0) {
        *pVersion = data.wVersion;
        *pHighVersion = data.wHighVersion;
    }
    return nResult;
}

int Cleanup() {
    return ::WSACleanup();
}

int LastError() {
    return ::WSAGetLastError();
}

uintptr_t Socket(int af, int type, int protocol) {
    return ::socket(af, type, protocol);
}

bool IsInvalid(uintptr_t s) {
    return s == INVALID_SOCKET;
}

int SetSockOpt(uintptr_t s, int level, int optname, const void* pValue, int nLength) {
    return ::setsockopt(s, level, optname, static_cast<const char*>(pValue), nLength);
}

int SendTo(uintptr_t s, const char* pBuffer, int nLength, int flags, const void* pTo,
           int nToLength) {
    return ::sendto(s, pBuffer, nLength, flags, static_cast<const sockaddr*>(pTo), nToLength);
}

int Ioctl(uintptr_t s, uint32_t dwControlCode, void* pOut, uint32_t cbOut, uint32_t* pcbReturned) {
    DWORD cbReturned = 0;
    const int nResult =
        ::WSAIoctl(s, dwControlCode, nullptr, 0, pOut, cbOut, &cbReturned, nullptr, nullptr);
    *pcbReturned = cbReturned;
    return nResult;
}

int Select(void* pReadSet, const long* pSecondsAndMicroseconds) {
    timeval timeout{};
    if (pSecondsAndMicroseconds != nullptr) {
        timeout.tv_sec = pSecondsAndMicroseconds[0];
        timeout.tv_usec = pSecondsAndMicroseconds[1];
    }
    return ::select(0, static_cast<fd_set*>(pReadSet), nullptr, nullptr,
                    pSecondsAndMicroseconds != nullptr ? &timeout : nullptr);
}

int RecvFrom(uintptr_t s, char* pBuffer, int nLength, int flags, void* pFrom, int* pnFromLength) {
    return ::recvfrom(s, pBuffer, nLength, flags, static_cast<sockaddr*>(pFrom), pnFromLength);
}

int ReportArrivals(uintptr_t s) {
    const DWORD dwOn = 1;
    return ::setsockopt(s, IPPROTO_IP, IP_PKTINFO, reinterpret_cast<const char*>(&dwOn),
                        sizeof dwOn);
}

int RecvFromWithArrival(uintptr_t s, char* pBuffer, int nLength, int flags, void* pFrom,
                        int* pnFromLength, bool* pbArrival, uint32_t* pnIfIndex,
                        uint32_t* pnLocalAddress) {
    *pbArrival = false;
    // The extension's address is the same for every socket of the provider.
    static LPFN_WSARECVMSG pfnRecvMsg = nullptr;
    if (pfnRecvMsg == nullptr) {
        GUID guid = WSAID_WSARECVMSG;
        DWORD cbReturned = 0;
        if (::WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &guid, sizeof guid, &pfnRecvMsg,
                       sizeof pfnRecvMsg, &cbReturned, nullptr, nullptr) != 0) {
            pfnRecvMsg = nullptr;
            return RecvFrom(s, pBuffer, nLength, flags, pFrom, pnFromLength);
        }
    }
    WSABUF data{static_cast<ULONG>(nLength), pBuffer};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = static_cast<sockaddr*>(pFrom);
    message.namelen = pnFromLength != nullptr ? *pnFromLength : 0;
    message.lpBuffers = &data;
    message.dwBufferCount = 1;
    message.Control = {sizeof control, control};
    message.dwFlags = static_cast<DWORD>(flags);
    DWORD cbReceived = 0;
    if (pfnRecvMsg(s, &message, &cbReceived, nullptr, nullptr) != 0) {
        return SOCKET_ERROR;
    }
    if (pnFromLength != nullptr) {
        *pnFromLength = message.namelen;
    }
    for (WSACMSGHDR* pHeader = WSA_CMSG_FIRSTHDR(&message); pHeader != nullptr;
         pHeader = WSA_CMSG_NXTHDR(&message, pHeader)) {
        if (pHeader->cmsg_level == IPPROTO_IP && pHeader->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO arrival{};
            std::memcpy(&arrival, WSA_CMSG_DATA(pHeader), sizeof arrival);
            *pbArrival = true;
            *pnIfIndex = arrival.ipi_ifindex;
            *pnLocalAddress = arrival.ipi_addr.s_addr;
        }
    }
    return static_cast<int>(cbReceived);
}

int Shutdown(uintptr_t s, int how) {
    return ::shutdown(s, how);
}

int CloseSocket(uintptr_t s) {
    return ::closesocket(s);
}

namespace {

// The adapters with their IPv4 addresses, as GetAdaptersAddresses gives them; empty when
// the system cannot say.
std::vector<unsigned char> AdapterList(ULONG flags) {
    // The list's size is known only by asking; adapters may come between two calls.
    ULONG cbList = 16 * 1024;
    std::vector<unsigned char> list;
    ULONG nResult = ERROR_BUFFER_OVERFLOW;
    for (int nTry = 0; nTry < 3 && nResult == ERROR_BUFFER_OVERFLOW; ++nTry) {
        list.resize(cbList);
        nResult = ::GetAdaptersAddresses(
            AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data()), &cbList);
    }
    if (nResult != NO_ERROR) {
        list.clear();
    }
    return list;
}

const IP_ADAPTER_ADDRESSES* FirstAdapter(const std::vector<unsigned char>& list) {
    return list.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(list.data());
}

constexpr ULONG kSkipAllButUnicast =
    GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;

// Each IPv4 address of an adapter, in network byte order; false when fn says stop.
template <class Fn>
bool ForEachIPv4(const IP_ADAPTER_ADDRESSES& adapter, Fn fn) {
    for (const IP_ADAPTER_UNICAST_ADDRESS* pAddress = adapter.FirstUnicastAddress;
         pAddress != nullptr; pAddress = pAddress->Next) {
        const SOCKADDR* pSocketAddress = pAddress->Address.lpSockaddr;
        if (pSocketAddress != nullptr && pSocketAddress->sa_family == AF_INET &&
            !fn(reinterpret_cast<const sockaddr_in*>(pSocketAddress)->sin_addr.s_addr)) {
            return false;
        }
    }
    return true;
}

// The user's name for an adapter: its friendly name (as ipconfig shows it, in the
// system's ANSI code page as the command line comes), its GUID name, or its index.
bool NamesAdapter(const char* pszName, const IP_ADAPTER_ADDRESSES& adapter) {
    wchar_t szWide[256] = {};
    if (adapter.FriendlyName != nullptr &&
        ::MultiByteToWideChar(CP_ACP, 0, pszName, -1, szWide, 256) > 0 &&
        ::_wcsicmp(szWide, adapter.FriendlyName) == 0) {
        return true;
    }
    if (adapter.AdapterName != nullptr && ::_stricmp(pszName, adapter.AdapterName) == 0) {
        return true;
    }
    char* pEnd = nullptr;
    const unsigned long nIndex = std::strtoul(pszName, &pEnd, 10);
    return pszName[0] >= '0' && pszName[0] <= '9' && *pEnd == '\0' && nIndex == adapter.IfIndex;
}

// The adapter's name as ipconfig shows it, in Windows-1252 (the report's text), into a
// field of nSize bytes, zero-terminated. Converted whole, then cut to the field: a name
// longer than the field keeps its start.
void CopyFriendlyName(const IP_ADAPTER_ADDRESSES& adapter, char* pszField, size_t nSize) {
    char szName[256] = {};
    if (adapter.FriendlyName != nullptr) {
        ::WideCharToMultiByte(1252, 0, adapter.FriendlyName, -1, szName, sizeof szName - 1, "?",
                              nullptr);
    }
    std::snprintf(pszField, nSize, "%s", szName);
}

}  // namespace

int OperationalAddresses(uint32_t* pAddresses, int nCapacity) {
    const std::vector<unsigned char> list =
        AdapterList(kSkipAllButUnicast | GAA_FLAG_SKIP_FRIENDLY_NAME);
    if (list.empty()) {
        return -1;
    }
    int nAddresses = 0;
    for (const auto* pAdapter = FirstAdapter(list); pAdapter != nullptr;
         pAdapter = pAdapter->Next) {
        if (pAdapter->OperStatus != IfOperStatusUp) {
            continue;
        }
        const bool bAllFit = ForEachIPv4(*pAdapter, [&](uint32_t address) {
            if (nAddresses == nCapacity) {
                return false;
            }
            pAddresses[nAddresses++] = address;
            return true;
        });
        if (!bAllFit) {
            return -1;  // an address left out would count as not operational
        }
    }
    return nAddresses;
}

int BroadcastAdapters(BroadcastAdapter* pAdapters, int nCapacity) {
    const std::vector<unsigned char> list = AdapterList(kSkipAllButUnicast);
    if (list.empty()) {
        return -1;
    }
    int nAdapters = 0;
    for (const auto* pEntry = FirstAdapter(list); pEntry != nullptr && nAdapters < nCapacity;
         pEntry = pEntry->Next) {
        const bool bHasIPv4 = !ForEachIPv4(*pEntry, [](uint32_t) { return false; });
        if (pEntry->OperStatus != IfOperStatusUp || !bHasIPv4) {
            continue;
        }
        BroadcastAdapter& adapter = pAdapters[nAdapters++];
        adapter =
            BroadcastAdapter{pEntry->IfIndex, pEntry->IfType == IF_TYPE_SOFTWARE_LOOPBACK, {}};
        CopyFriendlyName(*pEntry, adapter.szName, sizeof adapter.szName);
    }
    return nAdapters;
}

bool FindArrivalAdapter(uint32_t nIfIndex, uint32_t nLocalAddress, ArrivalAdapter* pAdapter) {
    const std::vector<unsigned char> list = AdapterList(kSkipAllButUnicast);
    for (const auto* pEntry = FirstAdapter(list); pEntry != nullptr; pEntry = pEntry->Next) {
        if (pEntry->IfIndex != nIfIndex) {
            continue;
        }
        const IP_ADAPTER_UNICAST_ADDRESS* pChosen = nullptr;
        for (const IP_ADAPTER_UNICAST_ADDRESS* pAddress = pEntry->FirstUnicastAddress;
             pAddress != nullptr; pAddress = pAddress->Next) {
            const SOCKADDR* pSocketAddress = pAddress->Address.lpSockaddr;
            if (pSocketAddress == nullptr || pSocketAddress->sa_family != AF_INET) {
                continue;
            }
            const uint32_t nAddress =
                reinterpret_cast<const sockaddr_in*>(pSocketAddress)->sin_addr.s_addr;
            if (pChosen == nullptr || nAddress == nLocalAddress) {
                pChosen = pAddress;
            }
        }
        if (pChosen == nullptr) {
            return false;
        }
        *pAdapter = ArrivalAdapter{};
        pAdapter->nAddress =
            reinterpret_cast<const sockaddr_in*>(pChosen->Address.lpSockaddr)->sin_addr.s_addr;
        ULONG nMask = 0;
        ::ConvertLengthToIpv4Mask(pChosen->OnLinkPrefixLength, &nMask);
        pAdapter->nMask = nMask;
        CopyFriendlyName(*pEntry, pAdapter->szName, sizeof pAdapter->szName);
        return true;
    }
    return false;
}

bool ProbeTcp(const uint32_t* pAddresses, int nAddresses, uint16_t nPort, uint32_t dwTimeoutMs,
              int* pAnswers) {
    enum { kAccepted, kRefused, kTimeout, kUnreachable };
    if (nAddresses > FD_SETSIZE) {
        ::WSASetLastError(WSAEINVAL);
        return false;
    }
    std::vector<SOCKET> sockets(static_cast<size_t>(nAddresses), INVALID_SOCKET);
    const auto closeAll = [&sockets] {
        for (SOCKET& s : sockets) {
            if (s != INVALID_SOCKET) {
                ::closesocket(s);
                s = INVALID_SOCKET;
            }
        }
    };
    const auto answerOf = [](int nError) {
        switch (nError) {
            case 0:
                return kAccepted;
            case WSAECONNREFUSED:
                return kRefused;
            case WSAETIMEDOUT:
                return kTimeout;
            default:
                return kUnreachable;
        }
    };
    for (int i = 0; i < nAddresses; ++i) {
        const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nNonBlocking = 1;
        if (s == INVALID_SOCKET || ::ioctlsocket(s, FIONBIO, &nNonBlocking) != 0) {
            const int nError = ::WSAGetLastError();
            if (s != INVALID_SOCKET) {
                ::closesocket(s);
            }
            closeAll();
            ::WSASetLastError(nError);
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(nPort);
        to.sin_addr.s_addr = pAddresses[i];
        if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
            pAnswers[i] = kAccepted;
            ::closesocket(s);
        } else if (::WSAGetLastError() != WSAEWOULDBLOCK) {
            pAnswers[i] = answerOf(::WSAGetLastError());
            ::closesocket(s);
        } else {
            pAnswers[i] = kTimeout;  // until it says otherwise
            sockets[static_cast<size_t>(i)] = s;
        }
    }
    // One deadline for all: a connection that succeeds shows in the write set, one that
    // fails in the exception set (with its reason in SO_ERROR).
    const ULONGLONG nDeadline = ::GetTickCount64() + dwTimeoutMs;
    for (;;) {
        fd_set writeSet;
        fd_set exceptSet;
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        for (SOCKET s : sockets) {
            if (s != INVALID_SOCKET) {
                FD_SET(s, &writeSet);
                FD_SET(s, &exceptSet);
            }
        }
        const ULONGLONG nNow = ::GetTickCount64();
        if (writeSet.fd_count == 0 || nNow >= nDeadline) {
            break;
        }
        const ULONGLONG nLeft = nDeadline - nNow;
        timeval timeout{static_cast<long>(nLeft / 1000), static_cast<long>(nLeft % 1000) * 1000};
        if (::select(0, nullptr, &writeSet, &exceptSet, &timeout) == SOCKET_ERROR) {
            break;
        }
        for (size_t i = 0; i < sockets.size(); ++i) {
            SOCKET& s = sockets[i];
            if (s == INVALID_SOCKET) {
                continue;
            }
            if (FD_ISSET(s, &writeSet)) {
                pAnswers[i] = kAccepted;
            } else if (FD_ISSET(s, &exceptSet)) {
                int nError = 0;
                int nLength = sizeof nError;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&nError), &nLength);
                pAnswers[i] = answerOf(nError);
            } else {
                continue;
            }
            ::closesocket(s);
            s = INVALID_SOCKET;
        }
    }
    closeAll();  // what did not answer in time stays a timeout
    return true;
}

void SetLastError(int nError) {
    ::WSASetLastError(nError);
}

bool FindAdapter(const char* pszName, Adapter* pAdapter) {
    const std::vector<unsigned char> list = AdapterList(kSkipAllButUnicast);
    for (const auto* pEntry = FirstAdapter(list); pEntry != nullptr; pEntry = pEntry->Next) {
        if (!NamesAdapter(pszName, *pEntry)) {
            continue;
        }
        *pAdapter = Adapter{pEntry->IfIndex, pEntry->OperStatus == IfOperStatusUp, 0, {}};
        ForEachIPv4(*pEntry, [&](uint32_t address) {
            if (pAdapter->nAddresses < static_cast<int>(std::size(pAdapter->addresses))) {
                pAdapter->addresses[pAdapter->nAddresses++] = address;
            }
            return true;
        });
        return true;
    }
    return false;
}

int ResolveIPv4(const char* pszName, uint32_t* pAddresses, int nCapacity) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pResult = nullptr;
    if (::getaddrinfo(pszName, nullptr, &hints, &pResult) != 0) {
        return SOCKET_ERROR;
    }
    int nAddresses = 0;
    for (const addrinfo* p = pResult; p != nullptr; p = p->ai_next) {
        if (nAddresses < nCapacity && p->ai_family == AF_INET) {
            pAddresses[nAddresses++] =
                reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
        }
    }
    ::freeaddrinfo(pResult);
    return nAddresses;
}

int IoctlIn(uintptr_t s, uint32_t dwControlCode, const void* pIn, uint32_t cbIn) {
    DWORD cbReturned = 0;
    return ::WSAIoctl(s, dwControlCode, const_cast<void*>(pIn), cbIn, nullptr, 0, &cbReturned,
                      nullptr, nullptr);
}

}  // namespace ws::system
