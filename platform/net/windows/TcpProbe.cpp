/*
 * Starts a non-blocking connect to each address, then waits for the outcomes together under a
 * single deadline. An attempt settled at once gets its answer in the first loop; the others keep
 * their socket in a vector at the address's own index, so the second loop can store each answer in
 * the right place. A slot holding INVALID_SOCKET is finished.
 */
#include "platform/net/windows/TcpProbe.h"

#include <winsock2.h>

#include <vector>

namespace ws::system {

bool ProbeTcpPorts(const uint32_t* pAddresses, int nAddresses, uint16_t nPort, uint32_t dwTimeoutMs,
                   int* pAnswers) {
    // The order gives the numbers callers receive, 0 to 3, so it cannot change alone.
    enum { kAccepted, kRefused, kTimeout, kUnreachable };
    // FD_SET on Windows silently leaves out sockets beyond FD_SETSIZE, and those would never be
    // seen to answer.
    if (nAddresses > FD_SETSIZE) {
        ::WSASetLastError(WSAEINVAL);
        return false;
    }
    std::vector<SOCKET> sockets(static_cast<size_t>(nAddresses), INVALID_SOCKET);
    const auto closeAll = [&sockets] {
        for (SOCKET& s : sockets) {
            if (s != INVALID_SOCKET) {
                ::closesocket(s);
                s = INVALID_SOCKET;
            }
        }
    };
    const auto answerOf = [](int nError) {
        switch (nError) {
            case 0:
                return kAccepted;
            case WSAECONNREFUSED:
                return kRefused;
            case WSAETIMEDOUT:
                return kTimeout;
            default:
                return kUnreachable;
        }
    };
    for (int i = 0; i < nAddresses; ++i) {
        const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nNonBlocking = 1;
        if (s == INVALID_SOCKET || ::ioctlsocket(s, FIONBIO, &nNonBlocking) != 0) {
            // Saved first, since closing sockets can overwrite the last error.
            const int nError = ::WSAGetLastError();
            if (s != INVALID_SOCKET) {
                ::closesocket(s);
            }
            closeAll();
            ::WSASetLastError(nError);
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(nPort);
        to.sin_addr.s_addr = pAddresses[i];
        if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
            pAnswers[i] = kAccepted;
            ::closesocket(s);
        } else if (::WSAGetLastError() != WSAEWOULDBLOCK) {
            pAnswers[i] = answerOf(::WSAGetLastError());
            ::closesocket(s);
        } else {
            // WSAEWOULDBLOCK means the connect is under way.
            pAnswers[i] = kTimeout;  // until it says otherwise
            sockets[static_cast<size_t>(i)] = s;
        }
    }
    // One deadline for all: a connection that succeeds shows in the write set, one that
    // fails in the exception set (with its reason in SO_ERROR).
    const ULONGLONG nDeadline = ::GetTickCount64() + dwTimeoutMs;
    for (;;) {
        // select leaves only the ready sockets in the sets, so they are filled anew each round
        // from those still open.
        fd_set writeSet;
        fd_set exceptSet;
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        for (SOCKET s : sockets) {
            if (s != INVALID_SOCKET) {
                FD_SET(s, &writeSet);
                FD_SET(s, &exceptSet);
            }
        }
        const ULONGLONG nNow = ::GetTickCount64();
        // Checked before select, which fails on Windows when every set is empty. With no addresses
        // the loop ends here at once.
        if (writeSet.fd_count == 0 || nNow >= nDeadline) {
            break;
        }
        const ULONGLONG nLeft = nDeadline - nNow;
        // The time left, split in two: 1500 ms becomes 1 second and 500000 microseconds.
        timeval timeout{static_cast<long>(nLeft / 1000), static_cast<long>(nLeft % 1000) * 1000};
        if (::select(0, nullptr, &writeSet, &exceptSet, &timeout) == SOCKET_ERROR) {
            break;
        }
        for (size_t i = 0; i < sockets.size(); ++i) {
            SOCKET& s = sockets[i];
            if (s == INVALID_SOCKET) {
                continue;
            }
            if (FD_ISSET(s, &writeSet)) {
                pAnswers[i] = kAccepted;
            } else if (FD_ISSET(s, &exceptSet)) {
                int nError = 0;
                int nLength = sizeof nError;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&nError), &nLength);
                pAnswers[i] = answerOf(nError);
            } else {
                continue;
            }
            ::closesocket(s);
            // Takes the socket out of later rounds and keeps closeAll from closing it twice.
            s = INVALID_SOCKET;
        }
    }
    closeAll();  // what did not answer in time stays a timeout
    return true;
}

}  // namespace ws::system
