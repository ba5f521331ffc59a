/*
 * The constructor binds one UDP socket that each AnswerWith call reuses, and the reply goes to
 * whatever address the received datagram came from, so a single-threaded test sends to Port()
 * first.
 */
#include "LoopbackPeer.h"

#include <winsock2.h>

#include <vector>

namespace test {

LoopbackPeer::LoopbackPeer() {
    WSADATA data{};
    WSAStartup(0x0202, &data);
    m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int nLength = sizeof address;
    // The zeroed sin_port lets the system pick a free port; getsockname reads it back.
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0) {
        m_nPort = ntohs(address.sin_port);
    }
}

LoopbackPeer::~LoopbackPeer() {
    closesocket(m_socket);
    WSACleanup();
}

bool LoopbackPeer::AnswerWith(int nLength) {
    fd_set readSet;
    FD_ZERO(&readSet);
    FD_SET(m_socket, &readSet);
    timeval timeout{1, 0};
    // Winsock ignores the first argument; a timeout (0) and an error (-1) both return false.
    if (select(0, &readSet, nullptr, nullptr, &timeout) != 1) {
        return false;
    }
    char buffer[64];
    sockaddr_in sender{};
    int nSenderLength = sizeof sender;
    // A datagram over 64 bytes fails here with WSAEMSGSIZE, so it gets no reply.
    if (recvfrom(m_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender),
                 &nSenderLength) < 0) {
        return false;
    }
    const std::vector<char> reply(static_cast<size_t>(nLength), 'x');
    return sendto(m_socket, reply.data(), nLength, 0, reinterpret_cast<sockaddr*>(&sender),
                  nSenderLength) == nLength;
}

}  // namespace test
