// The Windows Sockets error codes of the POSIX socket layer.
#pragma once

namespace ws {

// The Windows Sockets code of a POSIX error number; WSAENETDOWN for one that no socket
// call of the layer is known to give.
int WsaErrorFromErrno(int nErrno);

}  // namespace ws
