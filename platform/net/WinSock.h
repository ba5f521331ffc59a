// The Windows Sockets 2.2 subset that the device search uses: over POSIX sockets on
// Linux, over the system's own Windows Sockets (ws2_32) on Windows.
//
// Calls and constants keep their Windows names, values and results, in namespace ws,
// because several names clash with POSIX and with the system's headers. The constants
// and records that both systems' headers define as macros (AF_INET, IFF_UP, FD_SET ...)
// carry the prefix WS_, as in Wine's headers. Every call goes through the current
// SocketLayer, so tests can put a scripted network in its place.
#pragma once

#include <bit>
#include <cstddef>

#include "platform/system/WinTypes.h"

#if defined(_WIN32)
// winerror.h, which windows.h includes, has the error codes as macros; here they are
// constants of namespace ws, with the same values.
#undef WSAEINTR
#undef WSAEACCES
#undef WSAEFAULT
#undef WSAEINVAL
#undef WSAEMFILE
#undef WSAEWOULDBLOCK
#undef WSAEINPROGRESS
#undef WSAEALREADY
#undef WSAENOTSOCK
#undef WSAEDESTADDRREQ
#undef WSAEMSGSIZE
#undef WSAEPROTOTYPE
#undef WSAENOPROTOOPT
#undef WSAEPROTONOSUPPORT
#undef WSAESOCKTNOSUPPORT
#undef WSAEOPNOTSUPP
#undef WSAEPFNOSUPPORT
#undef WSAEAFNOSUPPORT
#undef WSAEADDRINUSE
#undef WSAEADDRNOTAVAIL
#undef WSAENETDOWN
#undef WSAENETUNREACH
#undef WSAENETRESET
#undef WSAECONNABORTED
#undef WSAECONNRESET
#undef WSAENOBUFS
#undef WSAEISCONN
#undef WSAENOTCONN
#undef WSAESHUTDOWN
#undef WSAETOOMANYREFS
#undef WSAETIMEDOUT
#undef WSAECONNREFUSED
#undef WSAELOOP
#undef WSAENAMETOOLONG
#undef WSAEHOSTDOWN
#undef WSAEHOSTUNREACH
#undef WSAVERNOTSUPPORTED
#undef WSAHOST_NOT_FOUND
#undef WSATRY_AGAIN
#undef WSANO_RECOVERY
#undef WSANO_DATA
#endif

// The address records, with their Windows layout: the device table stores them byte for
// byte.
struct IN_ADDR {
    BYTE s_b[4];  // the IPv4 address in network byte order
};

struct SOCKADDR_IN {
    WORD sin_family;  // 2 for IPv4
    WORD sin_port;    // network byte order
    IN_ADDR sin_addr;
    BYTE sin_zero[8];
};

struct SOCKADDR_IN6 {
    WORD sin6_family;
    WORD sin6_port;
    DWORD sin6_flowinfo;
    BYTE sin6_addr[16];
    DWORD sin6_scope_id;
};

static_assert(sizeof(SOCKADDR_IN) == 16);
static_assert(sizeof(SOCKADDR_IN6) == 28);

// One record of the SIO_GET_INTERFACE_LIST answer: 76 bytes.
union SOCKADDR_GEN {
    SOCKADDR_IN AddressIn;
    BYTE bytes[24];
};

struct INTERFACE_INFO {
    DWORD iiFlags;
    SOCKADDR_GEN iiAddress;
    SOCKADDR_GEN iiBroadcastAddress;
    SOCKADDR_GEN iiNetmask;
};

static_assert(sizeof(INTERFACE_INFO) == 76);

namespace ws {

using SOCKET = uintptr_t;

inline constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int WS_AF_INET = 2;
inline constexpr int WS_SOCK_DGRAM = 2;
inline constexpr int WS_IPPROTO_UDP = 17;
inline constexpr int WS_SOL_SOCKET = 0xFFFF;
inline constexpr int WS_SO_BROADCAST = 0x0020;
inline constexpr int WS_IPPROTO_IP = 0;
// The interface that the socket's datagrams leave by: its index in network byte order.
inline constexpr int WS_IP_UNICAST_IF = 31;
inline constexpr int SD_BOTH = 2;
inline constexpr DWORD SIO_GET_INTERFACE_LIST = 0x4004747F;
// Whether an ICMP "port unreachable" for an earlier send fails the next receive
// (WSAECONNRESET): a BOOL in.
inline constexpr DWORD SIO_UDP_CONNRESET = 0x9800000C;
// The receive queue that each layer asks for on a new socket: many devices answer at once,
// and a larger queue than the systems' default keeps their replies.
inline constexpr int kReceiveQueueBytes = 4 * 1024 * 1024;

// Interface flags of INTERFACE_INFO.
inline constexpr DWORD WS_IFF_UP = 0x01;
inline constexpr DWORD WS_IFF_BROADCAST = 0x02;
inline constexpr DWORD WS_IFF_LOOPBACK = 0x04;
inline constexpr DWORD WS_IFF_POINTTOPOINT = 0x08;
inline constexpr DWORD WS_IFF_MULTICAST = 0x10;

// Error codes, as WSAGetLastError gives them.
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETOOMANYREFS = 10059;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAELOOP = 10062;
inline constexpr int WSAENAMETOOLONG = 10063;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
// Name resolution.
inline constexpr int WSAHOST_NOT_FOUND = 11001;
inline constexpr int WSATRY_AGAIN = 11002;
inline constexpr int WSANO_RECOVERY = 11003;
inline constexpr int WSANO_DATA = 11004;

// The read set of select: a count and the sockets.
struct WS_FD_SET {
    UINT fd_count;
    SOCKET fd_array[64];
};

struct WS_TIMEVAL {
    long tv_sec;
    long tv_usec;
};

// A network interface as the user names it, with what the search needs of it.
// An interface's name as the system shows it ("eth0"; on Windows the adapter's name as
// ipconfig shows it, in Windows-1252 as the report's text), zero-terminated, cut to fit.
struct InterfaceName {
    char szName[64];
};

struct NamedInterface {
    DWORD dwIndex;      // the system's interface index
    bool bOperational;  // up, and able to send (a carrier)
    int nAddresses;     // how many of addresses are in use
    IN_ADDR addresses[16];
};

// Where a datagram arrived: the interface, and this computer's address on it with that
// address's network mask.
struct Arrival {
    InterfaceName name;
    IN_ADDR address;
    IN_ADDR mask;
};

// What a TCP connection attempt met: the port accepted it, refused it (a reset), nothing
// answered within the time, or the address had no route (or another failure).
enum class TcpAnswer { Accepted, Refused, Timeout, Unreachable };

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

// The seam: one implementation over the system's sockets, and whatever a test puts in
// its place.
class SocketLayer {
public:
    virtual ~SocketLayer() = default;
    virtual int Startup(WORD wVersionRequested, WSADATA* pData) = 0;
    virtual int Cleanup() = 0;
    virtual SOCKET Socket(int af, int type, int protocol) = 0;
    virtual int SetSockOpt(SOCKET s, int level, int optname, const void* pValue, int nLength) = 0;
    virtual int SendTo(SOCKET s, const char* pBuffer, int nLength, int flags,
                       const SOCKADDR_IN* pTo, int nToLength) = 0;
    virtual int IoctlInterfaceList(SOCKET s, INTERFACE_INFO* pList, DWORD cbList,
                                   DWORD* pcbReturned) = 0;
    virtual int IoctlUdpConnReset(SOCKET s, bool bReport) = 0;
    virtual int FindInterface(const char* pszName, NamedInterface* pInterface) = 0;
    virtual int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity) = 0;
    virtual int Select(WS_FD_SET* pReadSet, const WS_TIMEVAL* pTimeout) = 0;
    virtual int RecvFrom(SOCKET s, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom,
                         int* pnFromLength) = 0;
    virtual int Shutdown(SOCKET s, int how) = 0;
    virtual int CloseSocket(SOCKET s) = 0;
    virtual int LastError() = 0;
    virtual DWORD DroppedDatagrams(SOCKET /*s*/) { return 0; }
    virtual int LastArrival(SOCKET /*s*/, Arrival* /*pArrival*/) { return 0; }
    virtual bool ReversePathDrops(unsigned long long* /*pnDrops*/) { return false; }
    virtual bool ProbeTcp(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
                          TcpAnswer* pAnswers) = 0;
    virtual int BroadcastInterfaces(SOCKET /*s*/, InterfaceName* /*pNames*/, int /*nCapacity*/) {
        return 0;
    }
};

// For the layers' BroadcastInterfaces: copies at most nCapacity of the nNames names and
// gives how many there are.
int CopyInterfaceNames(const InterfaceName* pFrom, size_t nNames, InterfaceName* pTo,
                       int nCapacity);

// The layer over the system's own sockets, which the programs use.
SocketLayer& SystemSocketLayer();
// Puts a layer in place and returns the one it replaces.
SocketLayer* SetSocketLayer(SocketLayer* pLayer);

int WSAStartup(WORD wVersionRequested, WSADATA* pData);
int WSACleanup();
int WSAGetLastError();
SOCKET socket(int af, int type, int protocol);
int setsockopt(SOCKET s, int level, int optname, const char* pValue, int nLength);
int sendto(SOCKET s, const char* pBuffer, int nLength, int flags, const SOCKADDR_IN* pTo,
           int nToLength);
// WSAIoctl for the control codes the search uses: SIO_GET_INTERFACE_LIST and
// SIO_UDP_CONNRESET.
int WSAIoctl(SOCKET s, DWORD dwControlCode, const void* pInBuffer, DWORD cbInBuffer,
             void* pOutBuffer, DWORD cbOutBuffer, DWORD* pcbReturned, void* pOverlapped,
             void* pCompletionRoutine);
int select(int nfds, WS_FD_SET* pReadSet, WS_FD_SET* pWriteSet, WS_FD_SET* pExceptSet,
           const WS_TIMEVAL* pTimeout);
bool FdIsSet(SOCKET s, const WS_FD_SET* pSet);
void FdZero(WS_FD_SET* pSet);
void FdSet(SOCKET s, WS_FD_SET* pSet);
int recvfrom(SOCKET s, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom,
             int* pnFromLength);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
// Not a Windows Sockets call: how many datagrams the system dropped for this socket
// because its receive queue was full, as far as it has said so with the datagrams
// received since; 0 where the system does not tell.
DWORD DroppedDatagrams(SOCKET s);
// Not a Windows Sockets call: where the last datagram received on the socket arrived;
// 1 with *pArrival filled, 0 when the system did not say.
int LastArrival(SOCKET s, Arrival* pArrival);
// Not a Windows Sockets call: how many datagrams the system's reverse-path filter has
// dropped so far (Linux: IPReversePathFilter of the network namespace): datagrams from an
// address that the system would not reach through the interface they arrived on. False
// where the system keeps no such count (Windows).
bool ReversePathDrops(unsigned long long* pnDrops);
// Not a Windows Sockets call: opens a TCP connection to port nPort of each address, all
// at once and without blocking, waits at most dwTimeoutMs in all, and closes them again
// without sending anything. pAnswers gets one answer for each address, in their order.
// False, with the error, when not even the sockets could be made.
bool ProbeTcp(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
              TcpAnswer* pAnswers);
// Not a Windows Sockets call: the interfaces that the socket's last send to
// 255.255.255.255 left by, at most nCapacity of them; how many there were. Windows sends
// a limited broadcast out of the one interface of the best route only: both layers send
// it once out of every interface that is up and can send (loopback only when it is the
// only one), unless IP_UNICAST_IF names one.
int BroadcastInterfaces(SOCKET s, InterfaceName* pNames, int nCapacity);
// Not Windows Sockets calls, but what the system offers beside them:
// - the interface a user named: by its name (on Windows the adapter's name as ipconfig
//   shows it) or by its index as decimal text; SOCKET_ERROR when there is none;
int FindInterface(const char* pszName, NamedInterface* pInterface);
// - the IPv4 addresses of a host name (getaddrinfo), at most nCapacity of them: how many
//   there are, or SOCKET_ERROR with a WSAHOST_NOT_FOUND-style code.
int ResolveIPv4(const char* pszName, IN_ADDR* pAddresses, int nCapacity);

// Dotted-decimal text of an address; the text lives until the next call on this thread.
const char* inet_ntoa(IN_ADDR address);
const char* inet_ntop(int af, const void* pAddress, char* pszBuffer, size_t nSize);

// Byte order: the network's order is big-endian.
constexpr WORD htons(WORD value) {
    return std::endian::native == std::endian::big ? value : __builtin_bswap16(value);
}
constexpr WORD ntohs(WORD value) {
    return htons(value);
}
constexpr DWORD htonl(DWORD value) {
    return std::endian::native == std::endian::big ? value : __builtin_bswap32(value);
}

}  // namespace ws
