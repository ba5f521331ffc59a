// Datagrams too long to be a reply: a receive that fails with WSAEMSGSIZE took one
// datagram off the socket and left the socket as it was, so the search skips it and goes
// on. After the wait one warning names who sent them.
#pragma once

#include "platform/net/WinSock.h"

class OversizedDatagrams {
public:
    // One datagram longer than the receive buffer, from this sender (Linux and Wine fill
    // in the sender also when the datagram did not fit; one left zero is named unknown).
    void Note(const SOCKADDR_IN& sender);
    // The warning, if any came: the count, and the senders (the first few by name).
    void Report() const;

private:
    static constexpr int kNamed = 4;

    struct Sender {
        IN_ADDR address;
        unsigned long nDatagrams;
    };

    Sender m_senders[kNamed] = {};
    int m_nSenders = 0;              // named in m_senders
    unsigned long m_nOthers = 0;     // further senders, not named
    unsigned long m_nDatagrams = 0;  // from every sender
};
