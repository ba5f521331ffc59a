// Stands in for netsh.exe in the installer test's Wine prefix: writes each command line it
// is given to C:\netsh-calls.txt, one per line, so the test sees what the installer and
// the uninstaller asked of the firewall. Wine's own netsh knows no advfirewall.
#include <windows.h>

#include <cstdio>

int main() {
    FILE* pLog = _wfopen(L"C:\\netsh-calls.txt", L"a");
    if (pLog == nullptr) {
        return 1;
    }
    std::fprintf(pLog, "%ls\n", GetCommandLineW());
    std::fclose(pLog);
    return 0;
}
