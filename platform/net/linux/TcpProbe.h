// TCP connection attempts to many addresses at once, for a check of the devices' web
// pages: non-blocking connects, one poll over all of them, nothing sent.
#pragma once

// First, before the system headers define htons and friends as macros.
#include "platform/net/WinSock.h"

namespace ws::posix {

// As ws::ProbeTcp; false, with the error set, when a socket could not be made.
bool ProbeTcpPorts(const IN_ADDR* pAddresses, int nAddresses, WORD nPort, DWORD dwTimeoutMs,
                   TcpAnswer* pAnswers);

}  // namespace ws::posix
