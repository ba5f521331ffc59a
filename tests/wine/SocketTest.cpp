// The Windows results that the Linux socket layer reproduces, from Windows Sockets itself
// (under Wine, on loopback in a namespace of its own): the search relies on them.
#include <gtest/gtest.h>

#include <cstring>

#include "LoopbackPeer.h"
#include "platform/net/WinSock.h"
#include "platform/system/WinTypes.h"
#include "support/Addresses.h"
#include "support/Wine.h"

namespace {

// Each test gets its own Winsock start and a fresh UDP socket, so no unread datagram or socket
// state passes from one test to the next.
class Sockets : public ::testing::Test {
protected:
    void SetUp() override {
        ws::WSADATA data{};
        ASSERT_EQ(ws::WSAStartup(0x0202, &data), 0);
        EXPECT_EQ(data.wVersion, 0x0202);
        m_socket = ws::socket(ws::WS_AF_INET, ws::WS_SOCK_DGRAM, ws::WS_IPPROTO_UDP);
        ASSERT_NE(m_socket, ws::INVALID_SOCKET);
    }
    // GoogleTest calls this even after a fatal failure in SetUp. The socket is closed first,
    // because closesocket needs Winsock still started; WSACleanup then balances the one
    // WSAStartup.
    void TearDown() override {
        ws::closesocket(m_socket);
        ws::WSACleanup();
    }
    // Sends a request to the peer and waits until its answer is there.
    void AskPeerFor(test::LoopbackPeer& peer, int nLength) {
        ASSERT_NE(peer.Port(), 0);
        const SOCKADDR_IN to = test::Address("127.0.0.1", peer.Port());
        // The socket was never bound, so this first send makes Windows give it a local port, and
        // that is where the answer comes back. Five bytes go out, without the terminating zero.
        ASSERT_EQ(ws::sendto(m_socket, "*IDN?", 5, 0, &to, sizeof to), 5);
        ASSERT_TRUE(peer.AnswerWith(nLength));
        ws::WS_FD_SET readSet;
        ws::FdZero(&readSet);
        ws::FdSet(m_socket, &readSet);
        const ws::WS_TIMEVAL timeout = {1, 0};
        // Waiting here keeps a lost answer from blocking the test in recvfrom: after one second
        // select returns 0 and the assertion fails. Windows ignores the first argument. The
        // datagram stays queued for the caller to receive.
        ASSERT_EQ(ws::select(0, &readSet, nullptr, nullptr, &timeout), 1);
        ASSERT_TRUE(ws::FdIsSet(m_socket, &readSet));
    }
    ws::SOCKET m_socket = ws::INVALID_SOCKET;
};

TEST_F(Sockets, TheInterfaceListHoldsLoopbackUpWithItsMask) {
    INTERFACE_INFO interfaces[64];
    DWORD cbReturned = 0;
    ASSERT_EQ(ws::WSAIoctl(m_socket, ws::SIO_GET_INTERFACE_LIST, nullptr, 0, interfaces,
                           sizeof interfaces, &cbReturned, nullptr, nullptr),
              0);
    // The size returned must be whole records, since the loop below divides by the record size to
    // get their number.
    ASSERT_EQ(cbReturned % sizeof(INTERFACE_INFO), 0u);
    bool bLoopback = false;
    for (DWORD i = 0; i < cbReturned / sizeof(INTERFACE_INFO); ++i) {
        if (test::Dotted(interfaces[i].iiAddress.AddressIn) == "127.0.0.1") {
            bLoopback = true;
            EXPECT_NE(interfaces[i].iiFlags & ws::WS_IFF_UP, 0u);
            EXPECT_NE(interfaces[i].iiFlags & ws::WS_IFF_LOOPBACK, 0u);
            EXPECT_EQ(test::Dotted(interfaces[i].iiNetmask.AddressIn), "255.0.0.0");
        }
    }
    EXPECT_TRUE(bLoopback);
}

TEST_F(Sockets, ADatagramLongerThanTheBufferFailsTheReceiveWith10040) {
    test::LoopbackPeer peer;
    // 1500 bytes are more than the 1024 of the buffer below but still a plain datagram size.
    AskPeerFor(peer, 1500);
    char buffer[1024];
    SOCKADDR_IN from{};
    int nFromLength = sizeof from;
    EXPECT_EQ(ws::recvfrom(m_socket, buffer, sizeof buffer, 0, &from, &nFromLength),
              ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEMSGSIZE);
}

TEST_F(Sockets, ASenderLengthTooSmallFailsTheReceiveWith10014) {
    // Windows documents WSAEFAULT for this; Wine 8 receives the datagram and leaves the
    // sender out. The Linux layer follows Windows.
    if (test::RunsUnderWine()) {
        GTEST_SKIP() << "Wine receives with a too small sender length (Windows fails with 10014)";
    }
    test::LoopbackPeer peer;
    AskPeerFor(peer, 10);
    char buffer[1024];
    SOCKADDR_IN from{};
    // One byte short of the address structure, the nearest length that is too small; the 10-byte
    // answer itself fits the buffer, so only the sender's length can cause the error.
    int nFromLength = sizeof from - 1;
    EXPECT_EQ(ws::recvfrom(m_socket, buffer, sizeof buffer, 0, &from, &nFromLength),
              ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEFAULT);
}

TEST_F(Sockets, AReplyArrivesWithItsSender) {
    test::LoopbackPeer peer;
    AskPeerFor(peer, 10);
    char buffer[1024];
    SOCKADDR_IN from{};
    int nFromLength = sizeof from;
    EXPECT_EQ(ws::recvfrom(m_socket, buffer, sizeof buffer, 0, &from, &nFromLength), 10);
    // The length goes in as the room for the address and comes back as the size written.
    EXPECT_EQ(nFromLength, static_cast<int>(sizeof from));
    EXPECT_EQ(test::Dotted(from), "127.0.0.1");
    // sin_port is in network byte order, so it is turned round before it is compared with the
    // peer's port.
    EXPECT_EQ(ws::ntohs(from.sin_port), peer.Port());
}

}  // namespace
