// The system's Windows Sockets calls (ws2_32), declared without its headers: they define
// the address records under the names that the socket layer gives its own, so the two
// never meet in one file. Records travel as bytes, since both use Windows' layout. The
// files beside this one declare the rest of what the layer asks of the system the same
// way: the adapter list, the TCP probe and name look-up.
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
// WSASetLastError.
void SetLastError(int nError);

}  // namespace ws::system
