/*
 * Reads up to kSlots datagrams in one call and hands them out in order. The constructor ties each
 * header to its own buffers once; Fill restores the lengths, reads and starts again at slot 0, and
 * Take moves m_nNext on. Fill drops what was not yet taken and reuses the slots, so a Datagram's
 * pData holds until the next Fill.
 */
#include "platform/net/linux/ReceiveBatch.h"

#include <cerrno>
#include <cstring>

namespace ws {

std::optional<uint32_t> DropCountOf(msghdr& message) {
    for (cmsghdr* pHeader = CMSG_FIRSTHDR(&message); pHeader != nullptr;
         pHeader = CMSG_NXTHDR(&message, pHeader)) {
        if (pHeader->cmsg_level == SOL_SOCKET && pHeader->cmsg_type == SO_RXQ_OVFL) {
            uint32_t nDropped = 0;
            // Copied because CMSG_DATA does not promise the alignment a direct read would need.
            std::memcpy(&nDropped, CMSG_DATA(pHeader), sizeof nDropped);
            return nDropped;
        }
    }
    return std::nullopt;
}

std::optional<in_pktinfo> ArrivalOf(msghdr& message) {
    for (cmsghdr* pHeader = CMSG_FIRSTHDR(&message); pHeader != nullptr;
         pHeader = CMSG_NXTHDR(&message, pHeader)) {
        if (pHeader->cmsg_level == IPPROTO_IP && pHeader->cmsg_type == IP_PKTINFO) {
            in_pktinfo arrival{};
            std::memcpy(&arrival, CMSG_DATA(pHeader), sizeof arrival);
            return arrival;
        }
    }
    return std::nullopt;
}

ReceiveBatch::ReceiveBatch() {
    for (size_t i = 0; i < kSlots; ++i) {
        m_data[i] = {m_slots[i].data(), kSlotBytes};
        msghdr& header = m_headers[i].msg_hdr;
        header.msg_name = &m_from[i];
        header.msg_namelen = sizeof m_from[i];
        header.msg_iov = &m_data[i];
        header.msg_iovlen = 1;
        header.msg_control = m_control[i].bytes;
        header.msg_controllen = sizeof m_control[i].bytes;
    }
}

bool ReceiveBatch::Fill(int fd) {
    // A read changes the lengths of the headers it filled, and only those.
    for (size_t i = 0; i < m_nCount; ++i) {
        // Left as the last read set them, these lengths could give the next one too little room
        // for the sender or the control data.
        m_headers[i].msg_hdr.msg_namelen = sizeof m_from[i];
        m_headers[i].msg_hdr.msg_controllen = sizeof m_control[i].bytes;
    }
    m_nCount = 0;
    m_nNext = 0;
    // MSG_TRUNC: each length is the datagram's real one, so a datagram that did not fit
    // is known as such.
    int nReceived = 0;
    do {
        nReceived = ::recvmmsg(fd, m_headers.data(), kSlots, MSG_DONTWAIT | MSG_TRUNC, nullptr);
    } while (nReceived < 0 && errno == EINTR);
    if (nReceived < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return false;
        }
        m_nErrno = errno;
        // True with no datagram: m_nCount is 0 here, and HasError tells the caller to use
        // TakeError.
        return true;
    }
    m_nCount = static_cast<size_t>(nReceived);
    return m_nCount > 0;
}

ReceiveBatch::Datagram ReceiveBatch::Take() {
    mmsghdr& entry = m_headers[m_nNext];
    // msg_len can exceed the slot: a datagram of 3000 bytes reports 3000 while pData holds 2048,
    // so a reader must limit its copy.
    const Datagram datagram{m_slots[m_nNext].data(), entry.msg_len, m_from[m_nNext],
                            DropCountOf(entry.msg_hdr), ArrivalOf(entry.msg_hdr)};
    ++m_nNext;
    return datagram;
}

int ReceiveBatch::TakeError() {
    const int nErrno = m_nErrno;
    // Cleared so that one failed read is reported once.
    m_nErrno = 0;
    return nErrno;
}

}  // namespace ws
