/*
 * Wraps the datagram socket calls so that a failure leaves a translated code in a per-thread slot.
 * Receives come two ways, straight from the kernel or out of a batch, and both hand back sender,
 * drop count and arrival in the same form. A success does not clear the stored code, so it has a
 * meaning only right after a failure.
 */
#include "platform/net/linux/SocketCalls.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "platform/net/linux/ReceiveBatch.h"
#include "platform/net/linux/WsaError.h"

namespace ws::posix {
namespace {

thread_local int t_nLastError = 0;

}  // namespace

int Fail(int nErrno) {
    t_nLastError = WsaErrorFromErrno(nErrno);
    return SOCKET_ERROR;
}

void SetLastError(int nCode) {
    t_nLastError = nCode;
}

int LastError() {
    return t_nLastError;
}

sockaddr_in ToPosix(const SOCKADDR_IN& address) {
    sockaddr_in posix{};
    posix.sin_family = AF_INET;
    // Copied without a swap: both records hold the port in network byte order.
    posix.sin_port = address.sin_port;
    std::memcpy(&posix.sin_addr, address.sin_addr.s_b, 4);
    return posix;
}

SOCKADDR_IN FromPosix(const sockaddr_in& posix) {
    SOCKADDR_IN address{};
    address.sin_family = WS_AF_INET;
    address.sin_port = posix.sin_port;
    std::memcpy(address.sin_addr.s_b, &posix.sin_addr, 4);
    return address;
}

// The cast is unchecked, so pAddress must point to an AF_INET address.
in_addr IPv4Of(const sockaddr* pAddress) {
    return reinterpret_cast<const sockaddr_in*>(pAddress)->sin_addr;
}

int OpenDatagramSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        Fail(errno);
        return -1;
    }
    // Linux caps the queue at what it allows a user (net.core.rmem_max) and counts
    // what it drops all the same.
    const int nQueueBytes = kReceiveQueueBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nQueueBytes, sizeof nQueueBytes);
    // These two options ask the kernel to attach the drop count and the arrival interface as
    // control data, which ReceiveOne passes to DropCountOf and ArrivalOf.
    const int nOn = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &nOn, sizeof nOn);
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &nOn, sizeof nOn);
    return fd;
}

int SetBroadcast(int fd, int nValue) {
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &nValue, sizeof nValue) != 0) {
        return Fail(errno);
    }
    return 0;
}

int SendDatagram(int fd, const char* pBuffer, int nLength, int flags, const sockaddr_in& to) {
    // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE; the caller sees an error code
    // instead.
    const ssize_t nSent = RetryOnEintr([&] {
        return ::sendto(fd, pBuffer, static_cast<size_t>(nLength), flags | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    });
    return nSent >= 0 ? static_cast<int>(nSent) : Fail(errno);
}

int ReceiveOne(int fd, char* pBuffer, int nLength, int flags, SOCKADDR_IN* pFrom, int* pnFromLength,
               std::optional<uint32_t>& nDropped, std::optional<in_pktinfo>& arrival) {
    sockaddr_in from{};
    iovec data{pBuffer, static_cast<size_t>(nLength)};
    ReceiveControl control{};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes;
    message.msg_controllen = sizeof control.bytes;
    // MSG_TRUNC makes Linux tell the datagram's real length, so a datagram that did not
    // fit fails the receive as on Windows instead of being cut silently.
    const ssize_t nReceived =
        RetryOnEintr([&] { return ::recvmsg(fd, &message, flags | MSG_TRUNC); });
    if (nReceived < 0) {
        return Fail(errno);
    }
    // Read before the length check, so a datagram too long for the buffer still delivers its drop
    // count, arrival and sender.
    nDropped = DropCountOf(message);
    arrival = ArrivalOf(message);
    if (pFrom != nullptr) {
        *pFrom = FromPosix(from);
        *pnFromLength = sizeof(SOCKADDR_IN);
    }
    // For a 1500-byte datagram and a 1024-byte buffer nReceived is 1500, and the call fails
    // although pBuffer already holds the first 1024 bytes.
    if (nReceived > nLength) {
        return Fail(EMSGSIZE);
    }
    return static_cast<int>(nReceived);
}

int ReceiveBatched(int fd, ReceiveBatch& batch, char* pBuffer, int nLength, SOCKADDR_IN* pFrom,
                   int* pnFromLength, std::optional<uint32_t>& nDropped,
                   std::optional<in_pktinfo>& arrival) {
    // The poll, which has no timeout, is reached only after Fill has brought nothing; once it
    // wakes, Fill is tried again.
    while (!batch.HasDatagram() && !batch.HasError() && !batch.Fill(fd)) {
        pollfd entry{fd, POLLIN, 0};
        if (RetryOnEintr([&] { return ::poll(&entry, 1, -1); }) < 0) {
            return Fail(errno);
        }
    }
    // An error goes out ahead of any datagram the batch holds.
    if (batch.HasError()) {
        return Fail(batch.TakeError());
    }
    // Taken before its length is checked, so a datagram that is too long is used up and does not
    // block the next call.
    const ReceiveBatch::Datagram datagram = batch.Take();
    nDropped = datagram.nDroppedSoFar;
    arrival = datagram.arrival;
    if (pFrom != nullptr) {
        *pFrom = FromPosix(datagram.from);
        *pnFromLength = sizeof(SOCKADDR_IN);
    }
    // A datagram cut by its slot is too long for the buffer too: it fits a slot.
    if (datagram.nLength > static_cast<size_t>(nLength) ||
        datagram.nLength > ReceiveBatch::kSlotBytes) {
        return Fail(EMSGSIZE);
    }
    std::memcpy(pBuffer, datagram.pData, datagram.nLength);
    return static_cast<int>(datagram.nLength);
}

int Shutdown(int fd, int how) {
    // The one-way values pass unchanged, as both systems number receive 0 and send 1.
    const int nHow = how == SD_BOTH ? SHUT_RDWR : how;
    return ::shutdown(fd, nHow) == 0 ? 0 : Fail(errno);
}

int Close(int fd) {
    // Not retried on EINTR: Linux has released the descriptor by then, and a second close could
    // hit one that another thread just opened.
    return ::close(fd) == 0 ? 0 : Fail(errno);
}

}  // namespace ws::posix
