/*
 * Starts a non-blocking connect to every address, then polls the pending ones together until each
 * has answered or the shared deadline passes. Entry i of the poll list, the addresses and the
 * answers belong together, and a descriptor of -1 marks an attempt that is over. Each socket is
 * closed as soon as its result is known, and the rest at the end.
 */
#include "platform/net/linux/TcpProbe.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/net/linux/SocketCalls.h"

namespace ws::posix {
namespace {

// Serves both a connect that fails at once and the SO_ERROR of a pending one. Errors not named
// here, such as EHOSTUNREACH, count as Unreachable.
TcpAnswer AnswerOf(int nErrno) {
    switch (nErrno) {
        case 0:
            return TcpAnswer::Accepted;
        case ECONNREFUSED:
            return TcpAnswer::Refused;
        case ETIMEDOUT:
            return TcpAnswer::Timeout;
        default:
            return TcpAnswer::Unreachable;
    }
}

}  // namespace

bool ProbeTcpPorts(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
                   TcpAnswer* pAnswers) {
    // Every attempt has a poll entry; one that ended at once is not polled (fd -1).
    std::vector<pollfd> entries(static_cast<size_t>(nAddresses), pollfd{-1, POLLOUT, 0});
    const auto closeAll = [&entries] {
        for (pollfd& entry : entries) {
            if (entry.fd >= 0) {
                ::close(entry.fd);
                // Marks the entry as done, so no descriptor is closed twice.
                entry.fd = -1;
            }
        }
    };
    for (int i = 0; i < nAddresses; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        if (fd < 0) {
            // Saved first, because the closes may change errno before Fail reads it.
            const int nErrno = errno;
            closeAll();
            Fail(nErrno);
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // nPort comes in host order and is swapped here; the address bytes are copied as they
        // stand.
        to.sin_port = htons(nPort);
        std::memcpy(&to.sin_addr, pAddresses[i].s_b, 4);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
            pAnswers[i] = TcpAnswer::Accepted;
            ::close(fd);
        } else if (errno != EINPROGRESS) {
            pAnswers[i] = AnswerOf(errno);
            ::close(fd);
        } else {
            pAnswers[i] = TcpAnswer::Timeout;  // until it says otherwise
            entries[static_cast<size_t>(i)].fd = fd;
        }
    }
    // One deadline for all of them: the check takes the time of its slowest answer, at
    // most dwTimeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwTimeoutMs);
    for (;;) {
        // Worked out anew each round: with 1000 ms allowed and an answer after 300, the next poll
        // gets 700. Less than a whole millisecond counts as 0 and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        bool bWaiting = false;
        for (const pollfd& entry : entries) {
            bWaiting = bWaiting || entry.fd >= 0;
        }
        if (!bWaiting || left.count() <= 0) {
            break;
        }
        const int nReady = ::poll(entries.data(), entries.size(), static_cast<int>(left.count()));
        // An interrupted poll goes round again with the time left; other failures end the wait,
        // and the pending answers stay Timeout.
        if (nReady < 0 && errno != EINTR) {
            break;
        }
        for (size_t i = 0; nReady > 0 && i < entries.size(); ++i) {
            pollfd& entry = entries[i];
            if (entry.fd < 0 || entry.revents == 0) {
                continue;
            }
            // A pending connect reports its outcome through SO_ERROR, where 0 means it was
            // accepted.
            int nError = 0;
            socklen_t nLength = sizeof nError;
            ::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &nError, &nLength);
            pAnswers[i] = AnswerOf(nError);
            ::close(entry.fd);
            entry.fd = -1;
        }
    }
    closeAll();  // what did not answer in time stays a timeout
    return true;
}

}  // namespace ws::posix
