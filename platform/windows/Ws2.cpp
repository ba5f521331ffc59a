#include "platform/windows/Ws2.h"

#include <winsock2.h>
// After winsock2.h, which they need.
#include <iphlpapi.h>
#include <ws2ipdef.h>

#include <vector>

namespace ws::system {

int Startup(uint16_t wVersionRequested, uint16_t* pVersion, uint16_t* pHighVersion) {
    WSADATA data{};
    const int nResult = ::WSAStartup(wVersionRequested, &data);
    // The two versions are written only on success; after a failure the caller's variables keep
    // what they held.
    if (nResult == 0) {
        *pVersion = data.wVersion;
        *pHighVersion = data.wHighVersion;
    }
    // WSAStartup gives its error code as the result itself, so a caller must not look for it in
    // LastError.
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

// INVALID_SOCKET is the highest unsigned value, so a test for a negative handle would not catch
// it.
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
    // WSAIoctl needs a place for the count when the call is not overlapped, and DWORD is a
    // different type from uint32_t, hence the copy.
    DWORD cbReturned = 0;
    const int nResult =
        ::WSAIoctl(s, dwControlCode, nullptr, 0, pOut, cbOut, &cbReturned, nullptr, nullptr);
    *pcbReturned = cbReturned;
    return nResult;
}

// The two longs are seconds, then microseconds: {1, 500000} waits 1.5 seconds, while {0, 0} only
// polls. Windows ignores select's first argument. The read set is overwritten with the sockets
// that are ready, so the caller must fill it again before the next call.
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

int Shutdown(uintptr_t s, int how) {
    return ::shutdown(s, how);
}

int CloseSocket(uintptr_t s) {
    return ::closesocket(s);
}

int OperationalAddresses(uint32_t* pAddresses, int nCapacity) {
    constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                             GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    // The list's size is known only by asking; adapters may come between two calls.
    ULONG cbList = 16 * 1024;
    std::vector<unsigned char> list;
    ULONG nResult = ERROR_BUFFER_OVERFLOW;
    for (int nTry = 0; nTry < 3 && nResult == ERROR_BUFFER_OVERFLOW; ++nTry) {
        list.resize(cbList);
        nResult =
            ::GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                   reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data()), &cbList);
    }
    if (nResult != NO_ERROR) {
        return -1;
    }
    int nAddresses = 0;
    for (const auto* pAdapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(list.data());
         pAdapter != nullptr; pAdapter = pAdapter->Next) {
        if (pAdapter->OperStatus != IfOperStatusUp) {
            continue;
        }
        for (const IP_ADAPTER_UNICAST_ADDRESS* pAddress = pAdapter->FirstUnicastAddress;
             pAddress != nullptr; pAddress = pAddress->Next) {
            const SOCKADDR* pSocketAddress = pAddress->Address.lpSockaddr;
            if (pSocketAddress != nullptr && pSocketAddress->sa_family == AF_INET) {
                if (nAddresses == nCapacity) {
                    return -1;  // an address left out would count as not operational
                }
                pAddresses[nAddresses++] =
                    reinterpret_cast<const sockaddr_in*>(pSocketAddress)->sin_addr.s_addr;
            }
        }
    }
    return nAddresses;
}

}  // namespace ws::system
