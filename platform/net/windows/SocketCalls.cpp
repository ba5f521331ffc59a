/*
 * Passes each call to Windows Sockets, turning the plain integers and untyped pointers of the
 * interface into the system's types. Results and the last error come back as Windows leaves them.
 * Receiving with arrival details takes two steps: ReportArrivals switches the option on for a
 * socket, and RecvFromWithArrival then reads the details from the control data that comes with
 * each datagram.
 */
#include "platform/net/windows/SocketCalls.h"

#include <winsock2.h>
// After winsock2.h, which they need.
#include <mswsock.h>
#include <ws2ipdef.h>
#include <ws2tcpip.h>

#include <cstring>

namespace ws::system {

int Startup(uint16_t wVersionRequested, uint16_t* pVersion, uint16_t* pHighVersion) {
    WSADATA data{};
    const int nResult = ::WSAStartup(wVersionRequested, &data);
    // The versions are written only on success; after a failure the caller's variables keep their
    // values.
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
    // SOCKET is unsigned and INVALID_SOCKET is its highest value, so a test for a negative number
    // would never catch it.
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
    // The two longs become a timeval: {2, 500000} waits 2.5 seconds, {0, 0} polls and returns at
    // once.
    timeval timeout{};
    if (pSecondsAndMicroseconds != nullptr) {
        timeout.tv_sec = pSecondsAndMicroseconds[0];
        timeout.tv_usec = pSecondsAndMicroseconds[1];
    }
    // Windows ignores the first argument, which elsewhere is the highest descriptor plus one.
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
    // WSARecvMsg is reached through a pointer that has to be asked for at run time; the first
    // successful request serves later calls.
    if (pfnRecvMsg == nullptr) {
        GUID guid = WSAID_WSARECVMSG;
        DWORD cbReturned = 0;
        if (::WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &guid, sizeof guid, &pfnRecvMsg,
                       sizeof pfnRecvMsg, &cbReturned, nullptr, nullptr) != 0) {
            // Left null, so the next call asks again. This datagram is still received, with
            // *pbArrival false.
            pfnRecvMsg = nullptr;
            return RecvFrom(s, pBuffer, nLength, flags, pFrom, pnFromLength);
        }
    }
    WSABUF data{static_cast<ULONG>(nLength), pBuffer};
    // Room for one IN_PKTINFO with its header and padding, aligned because the macros below read
    // headers in place.
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = static_cast<sockaddr*>(pFrom);
    // Goes in as the size of the address buffer and comes back as the size of the address written,
    // like recvfrom's last argument.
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
            // Copied out rather than read through a cast pointer, so the data's alignment does not
            // matter.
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

void SetLastError(int nError) {
    ::WSASetLastError(nError);
}

int IoctlIn(uintptr_t s, uint32_t dwControlCode, const void* pIn, uint32_t cbIn) {
    DWORD cbReturned = 0;
    // WSAIoctl declares its input without const, hence the cast.
    return ::WSAIoctl(s, dwControlCode, const_cast<void*>(pIn), cbIn, nullptr, 0, &cbReturned,
                      nullptr, nullptr);
}

}  // namespace ws::system
