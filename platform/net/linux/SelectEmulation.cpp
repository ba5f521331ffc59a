/*
 * Answers a select for reading in two passes. The first asks each socket's batch, and any hit
 * returns at once with only those sockets; the second polls the set and may nap briefly so that
 * more datagrams queue up. Both overwrite the caller's set with the ready sockets, so it has to be
 * filled again before the next call.
 */
#include "platform/net/linux/SelectEmulation.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/net/linux/ReceiveBatch.h"
#include "platform/net/linux/SocketCalls.h"

namespace ws::posix {

int SelectEmulation::Select(WS_FD_SET* pReadSet, const WS_TIMEVAL* pTimeout,
                            const BatchLookup& batchOf) {
    if (pReadSet == nullptr || pReadSet->fd_count == 0) {
        return Fail(EINVAL);
    }
    // Hits collect in a separate set, because the poll below still needs the caller's full one
    // when there are none.
    WS_FD_SET ready{};
    for (UINT i = 0; i < pReadSet->fd_count; ++i) {
        const int fd = static_cast<int>(pReadSet->fd_array[i]);
        ReceiveBatch* pBatch = batchOf(fd);
        if (pBatch != nullptr && (pBatch->HasDatagram() || pBatch->HasError() ||
                                  (pBatch->MayHaveMore() && pBatch->Fill(fd)))) {
            FdSet(pReadSet->fd_array[i], &ready);
        }
    }
    if (ready.fd_count > 0) {
        *pReadSet = ready;
        return static_cast<int>(ready.fd_count);
    }
    std::array<pollfd, std::size(WS_FD_SET{}.fd_array)> polled{};
    const UINT nPolled = std::min<UINT>(pReadSet->fd_count, polled.size());
    for (UINT i = 0; i < nPolled; ++i) {
        polled[i] = {static_cast<int>(pReadSet->fd_array[i]), POLLIN, 0};
    }
    // Rounded up, so a short timeout still waits rather than spins.
    const int nTimeoutMs =
        pTimeout == nullptr
            ? -1
            : static_cast<int>(pTimeout->tv_sec * 1000 + (pTimeout->tv_usec + 999) / 1000);
    const int nReady = RetryOnEintr([&] { return ::poll(polled.data(), nPolled, nTimeoutMs); });
    if (nReady < 0) {
        return Fail(errno);
    }
    GatherWhenBusy(nReady, nTimeoutMs);
    FdZero(pReadSet);
    for (UINT i = 0; i < nPolled; ++i) {
        // Errors and hang-ups count as readable too, so that they end the wait.
        if ((polled[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0) {
            FdSet(static_cast<SOCKET>(polled[i].fd), pReadSet);
        }
    }
    return static_cast<int>(pReadSet->fd_count);
}

void SelectEmulation::GatherWhenBusy(int nReady, int nTimeoutMs) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nNowUs = int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
    // Wakes at 10000 and 13000 us are 3000 apart, under kBusyGapUs, so the second is busy. A
    // timeout stores 0, and the wake after it is not.
    const bool bBusy = nReady > 0 && m_nLastWakeUs != 0 && nNowUs - m_nLastWakeUs < kBusyGapUs;
    m_nLastWakeUs = nReady > 0 ? nNowUs : 0;
    // A timeout of 2 ms is not above kGatherUs and skips the nap; 3 ms takes it.
    if (bBusy && (nTimeoutMs < 0 || nTimeoutMs * 1000 > kGatherUs)) {
        const timespec gather{0, kGatherUs * 1000};
        nanosleep(&gather, nullptr);
    }
}

}  // namespace ws::posix
