// select for reading over poll, aware of the datagrams a socket's batch already holds.
#pragma once

// First, before the system headers define htons and friends as macros.
#include "platform/net/WinSock.h"

#include <cstdint>
#include <functional>

namespace ws {
class ReceiveBatch;
}

namespace ws::posix {

class SelectEmulation {
public:
    // The batch of a socket the layer made, or null.
    using BatchLookup = std::function<ReceiveBatch*(int fd)>;

    // A socket with datagrams read or queued is ready without a wait; otherwise poll,
    // with the timeout rounded up to whole milliseconds.
    int Select(WS_FD_SET* pReadSet, const WS_TIMEVAL* pTimeout, const BatchLookup& batchOf);

private:
    // When datagrams come thick and fast (a wait that ended within kBusyGapUs of the one
    // before), lets more of them gather before the search reads: one read then takes a
    // batch instead of one datagram a wake-up. A reply is taken in a moment later, well
    // inside the search's time rules; a quiet network is not delayed.
    void GatherWhenBusy(int nReady, int nTimeoutMs);

    static constexpr int64_t kBusyGapUs = 5000;
    static constexpr long kGatherUs = 2000;
    int64_t m_nLastWakeUs = 0;  // when the last wait ended with a datagram, 0 after a quiet one
};

}  // namespace ws::posix
