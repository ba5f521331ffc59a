// The datagrams queued at a socket, read in one call (recvmmsg) and handed out one by one:
// a flood costs one system call for many datagrams instead of a poll and a receive for
// each. What the caller sees is unchanged: every datagram through its own receive, in
// order, with its sender, its real length and the drop count it brought.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ws {

// The socket's count of dropped datagrams that a received one brought (SO_RXQ_OVFL).
std::optional<uint32_t> DropCountOf(msghdr& message);
// The interface a received datagram arrived on and this computer's address it was
// taken for (IP_PKTINFO).
std::optional<in_pktinfo> ArrivalOf(msghdr& message);

// Room for what a received datagram brings beside its data: the drop count and where it
// arrived.
struct alignas(cmsghdr) ReceiveControl {
    char bytes[CMSG_SPACE(sizeof(uint32_t)) + CMSG_SPACE(sizeof(in_pktinfo))];
};

class ReceiveBatch {
public:
    // A datagram longer than a slot is known by its length and cut: the layer's callers
    // receive at most kSlotBytes (the search asks for 1471 bytes).
    static constexpr size_t kSlotBytes = 2048;
    static constexpr size_t kSlots = 64;

    struct Datagram {
        const char* pData;
        size_t nLength;  // the datagram's real length, which may exceed kSlotBytes
        sockaddr_in from;
        std::optional<uint32_t> nDroppedSoFar;  // the socket's count of drops, if it came
        std::optional<in_pktinfo> arrival;
    };

    ReceiveBatch();
    // The headers point into the object itself.
    ReceiveBatch(const ReceiveBatch&) = delete;
    ReceiveBatch& operator=(const ReceiveBatch&) = delete;

    bool HasDatagram() const { return m_nNext < m_nCount; }
    bool HasError() const { return m_nErrno != 0; }
    // Whether more may be queued than the last read took: it filled every slot. After
    // a read that did not, the queue was empty and a wait comes next.
    bool MayHaveMore() const { return m_nCount == kSlots; }

    // Reads what is queued, without waiting; true when that gave a datagram or an error
    // (which the next Take reports), false when nothing was queued.
    bool Fill(int fd);
    // The next datagram, or the errno of the failed read; Fill must have returned true.
    Datagram Take();
    int TakeError();

private:
    std::array<mmsghdr, kSlots> m_headers{};
    std::array<iovec, kSlots> m_data{};
    std::array<sockaddr_in, kSlots> m_from{};
    std::array<ReceiveControl, kSlots> m_control{};
    std::array<std::array<char, kSlotBytes>, kSlots> m_slots{};
    size_t m_nCount = 0;
    size_t m_nNext = 0;
    int m_nErrno = 0;
};

}  // namespace ws
