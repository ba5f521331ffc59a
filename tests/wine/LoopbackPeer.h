// A UDP peer on 127.0.0.1 made with the system's sockets directly, for tests of the
// socket layer: it answers the first datagram it gets with one of a given length.
#pragma once

#include <cstdint>

namespace test {

class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // The port it listens on, in host byte order; 0 when it could not be made.
    uint16_t Port() const { return m_nPort; }
    // Waits for one datagram (at most a second) and sends nLength bytes back to its sender.
    bool AnswerWith(int nLength);

private:
    uintptr_t m_socket;
    uint16_t m_nPort = 0;
};

}  // namespace test
