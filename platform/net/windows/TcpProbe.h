// TCP connection attempts to many addresses at once, for a check of the devices' web
// pages: non-blocking connects, one select over all of them, nothing sent.
#pragma once

#include <cstdint>

namespace ws::system {

// TCP connection attempts to port nPort of each address (network byte order), all at
// once, waiting at most dwTimeoutMs in all; each answer is 0 accepted, 1 refused,
// 2 no answer in time, 3 unreachable. False when a socket could not be made, or there
// are more addresses than one select takes.
bool ProbeTcpPorts(const uint32_t* pAddresses, int nAddresses, uint16_t nPort, uint32_t dwTimeoutMs,
                   int* pAnswers);

}  // namespace ws::system
