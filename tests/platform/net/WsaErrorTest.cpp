// POSIX error numbers become the codes Windows Sockets gives for the same failure.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/net/WinSock.h"
#include "platform/net/linux/WsaError.h"

namespace {

TEST(WsaErrorFromErrno, GivesTheWindowsCodeOfEachFailure) {
    const struct {
        int nErrno;
        int nWsaError;
    } cases[] = {
        {EINTR, 10004},
        {EPERM, 10013},
        {EACCES, 10013},
        {EINVAL, 10022},
        {EMSGSIZE, 10040},
        {ENOPROTOOPT, 10042},
        {EOPNOTSUPP, 10045},
        {EAFNOSUPPORT, 10047},
        {EADDRNOTAVAIL, 10049},
        {ENETDOWN, 10050},
        {ENETUNREACH, 10051},
        {ECONNABORTED, 10053},
        {ECONNREFUSED, 10054},
        {ECONNRESET, 10054},
        {ENOBUFS, 10055},
        {EPIPE, 10058},
        {EHOSTUNREACH, 10065},
        {EBADF, 10038},
        {EPROTONOSUPPORT, 10043},
        // 10000 + errno would make ENOPROTOOPT (92) read as 10092, "version not supported".
        // Numbers no socket call is known to give get the stated default.
        {ENOEXEC, 10050},
        {0, 10050},
        {9999, 10050},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ws::WsaErrorFromErrno(c.nErrno), c.nWsaError) << "errno " << c.nErrno;
    }
}

}  // namespace
