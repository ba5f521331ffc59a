#include "platform/os/Console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/os/windows/ConsoleCodePage.h"
#include "platform/system/WinTypes.h"

namespace platform {

bool IsTerminal(FILE* pStream) {
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)))) ==
           FILE_TYPE_CHAR;
}

// Always: a console is switched to UTF-8 output, and files and pipes get UTF-8 as on
// Linux, so a script reads the same bytes from both systems.
bool OutputIsUtf8() {
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) {
        SwitchConsoleToUtf8();
    }
    return true;
}

void UseBinaryOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool OpenClosedStandardStreams() {
    bool bOutputOpen = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) == -1) {
            const int nNull = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
            if (nNull >= 0 && nNull != fd) {
                _dup2(nNull, fd);
                _close(nNull);
            }
            bOutputOpen = bOutputOpen && fd != 1;
        }
    }
    return bOutputOpen;
}

}  // namespace platform
