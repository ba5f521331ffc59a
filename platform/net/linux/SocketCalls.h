// The POSIX socket calls under the socket layer, each with the Windows result: the error
// of a failed call is kept as a Windows code for WSAGetLastError, a signal's interruption
// is retried in one place, and addresses cross between the two records here.
#pragma once

// First, before the system headers define htons and friends as macros.
#include "platform/net/WinSock.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <optional>

namespace ws {
class ReceiveBatch;
}

namespace ws::posix {

// Records the Windows code of an errno as the thread's last error; gives SOCKET_ERROR.
int Fail(int nErrno);
// Records a Windows code as it is (name look-ups have their own codes).
void SetLastError(int nCode);
int LastError();

// The one place that retries a system call a signal interrupted.
template <class Call>
auto RetryOnEintr(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

sockaddr_in ToPosix(const SOCKADDR_IN& address);
SOCKADDR_IN FromPosix(const sockaddr_in& posix);
in_addr IPv4Of(const sockaddr* pAddress);

// A UDP socket whose receive queue is as large as the system allows a user, and which
// counts the datagrams it drops (SO_RXQ_OVFL). The descriptor, or -1 after Fail.
int OpenDatagramSocket();
int SetBroadcast(int fd, int nValue);
int SendDatagram(int fd, const char* pBuffer, int nLength, int flags, const sockaddr_in& to);
// One datagram as it is; a datagram longer than the buffer fails with WSAEMSGSIZE, as on
// Windows, instead of being cut silently. nDropped gets the drop count it brought,
// arrival where it arrived.
int ReceiveOne(int fd, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom, int* pnFromLength,
               std::optional<uint32_t>& nDropped, std::optional<in_pktinfo>& arrival);
// The next datagram of the batch, which reads what is queued when it has none; without
// a select before it, it waits, as a blocking receive does.
int ReceiveBatched(int fd, ReceiveBatch& batch, char* pBuffer, int nLength, SOCKADDR_IN* pFrom,
                   int* pnFromLength, std::optional<uint32_t>& nDropped,
                   std::optional<in_pktinfo>& arrival);
int Shutdown(int fd, int how);
int Close(int fd);

}  // namespace ws::posix
