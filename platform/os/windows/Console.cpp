#include "platform/os/Console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/os/windows/ConsoleCodePage.h"
#include "platform/system/WinTypes.h"

namespace platform {

// A pipe has no way to ask for its reader; a null write fails once the reader has closed
// its end (ERROR_NO_DATA, "the pipe is being closed"), and writes nothing otherwise.
bool OutputReaderGone() {
    const HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetFileType(hOutput) != FILE_TYPE_PIPE) {
        return false;
    }
    DWORD dwWritten = 0;
    if (WriteFile(hOutput, "", 0, &dwWritten, nullptr)) {
        return false;
    }
    const DWORD dwError = GetLastError();
    return dwError == ERROR_NO_DATA || dwError == ERROR_BROKEN_PIPE;
}

void ReportClosedPipeAsError() {}

bool IsTerminal(FILE* pStream) {
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)))) ==
           FILE_TYPE_CHAR;
}

// Always: a console is switched to UTF-8 output, and files and pipes get UTF-8 as on
// Linux, so a script reads the same bytes from both systems.
bool OutputIsUtf8() {
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR ||
        GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR) {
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
