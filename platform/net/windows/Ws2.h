// The system's Windows Sockets calls (ws2_32), declared without its headers: they define
// the address records under the names that the socket layer gives its own, so the two
// never meet in one file. Records travel as bytes, since both use Windows' layout.
#pragma once

#include <cstdint>

namespace ws::system {

int Startup(uint16_t wVersionRequested, uint16_t* pVersion, uint16_t* pHighVersion);
int Cleanup();
int LastError();
uintptr_t Socket(int af, int type, int protocol);
bool IsInvalid(uintptr_t s);
int SetSockOpt(uintptr_t s, int level, int optname, const void* pValue, int nLength);
int SendTo(uintptr_t s, const char* pBuffer, int nLength, int flags, const void* pTo,
           int nToLength);
int Ioctl(uintptr_t s, uint32_t dwControlCode, void* pOut, uint32_t cbOut, uint32_t* pcbReturned);
// A control code that only takes a value in.
int IoctlIn(uintptr_t s, uint32_t dwControlCode, const void* pIn, uint32_t cbIn);
// The read set has the layout of fd_set; a timeout of none waits without end.
int Select(void* pReadSet, const long* pSecondsAndMicroseconds);
int RecvFrom(uintptr_t s, char* pBuffer, int nLength, int flags, void* pFrom, int* pnFromLength);
// Asks the socket to tell where each datagram arrives (IP_PKTINFO).
int ReportArrivals(uintptr_t s);
// recvfrom through WSARecvMsg, which also tells where the datagram arrived: the adapter's
// index and the local address it was taken for (network byte order). *pbArrival is
// false when the system did not say.
int RecvFromWithArrival(uintptr_t s, char* pBuffer, int nLength, int flags, void* pFrom,
                        int* pnFromLength, bool* pbArrival, uint32_t* pnIfIndex,
                        uint32_t* pnLocalAddress);
int Shutdown(uintptr_t s, int how);
int CloseSocket(uintptr_t s);

// The IPv4 addresses (network byte order) of the adapters that are up and can send
// (operational status "up"). -1 when the system cannot say, or there are more than
// nCapacity.
int OperationalAddresses(uint32_t* pAddresses, int nCapacity);

// An adapter that a limited broadcast can leave by: up (operational status "up") with an
// IPv4 address; its name as ipconfig shows it, in Windows-1252.
struct BroadcastAdapter {
    uint32_t nIndex;
    bool bLoopback;
    char szName[64];
};
// At most nCapacity of them, in the system's order; -1 when the system cannot say.
int BroadcastAdapters(BroadcastAdapter* pAdapters, int nCapacity);

// The adapter of an arrival: its name as ipconfig shows it (Windows-1252), and its IPv4
// address equal to nLocalAddress, else its first, with that address's mask (network byte
// order). False when the adapter or an IPv4 address of it is not found.
struct ArrivalAdapter {
    char szName[64];
    uint32_t nAddress;
    uint32_t nMask;
};
bool FindArrivalAdapter(uint32_t nIfIndex, uint32_t nLocalAddress, ArrivalAdapter* pAdapter);

// TCP connection attempts to port nPort of each address (network byte order), all at
// once, waiting at most dwTimeoutMs in all; each answer is 0 accepted, 1 refused,
// 2 no answer in time, 3 unreachable. False when a socket could not be made, or there
// are more addresses than one select takes.
bool ProbeTcp(const uint32_t* pAddresses, int nAddresses, uint16_t nPort, uint32_t dwTimeoutMs,
              int* pAnswers);

// WSASetLastError.
void SetLastError(int nError);

// An adapter as FindAdapter finds it: addresses in network byte order.
struct Adapter {
    uint32_t nIndex;
    bool bOperational;
    int nAddresses;
    uint32_t addresses[16];
};

// The adapter a user named by its name as ipconfig shows it, its GUID name or its index.
bool FindAdapter(const char* pszName, Adapter* pAdapter);

// getaddrinfo for IPv4: how many addresses (at most nCapacity), or SOCKET_ERROR (-1) with
// the reason in LastError.
int ResolveIPv4(const char* pszName, uint32_t* pAddresses, int nCapacity);

}  // namespace ws::system
