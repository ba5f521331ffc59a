#include "platform/os/RestartManager.h"

#include "platform/os/windows/RestartManager.h"

namespace platform {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

}  // namespace

const wchar_t* ArgumentsOf(const wchar_t* pszCommandLine) {
    const wchar_t* p = pszCommandLine;
    if (*p == L'"') {
        for (++p; *p != L'\0' && *p != L'"'; ++p) {
        }
        p += *p == L'"' ? 1 : 0;
    } else {
        for (; *p != L'\0' && !IsBlank(*p); ++p) {
        }
    }
    for (; IsBlank(*p); ++p) {
    }
    return p;
}

RegisterRestartCall& RegisterRestartInUse() {
    static RegisterRestartCall call = ::RegisterApplicationRestart;
    return call;
}

void RegisterForRestart() {
    // The program's own arguments, so that a shortcut's --target search comes back as
    // itself after a crash or an update; every cause of a restart allowed. A command line
    // longer than the system keeps (1024 characters) leaves the program unregistered.
    RegisterRestartInUse()(ArgumentsOf(GetCommandLineW()), 0);
}

}  // namespace platform
