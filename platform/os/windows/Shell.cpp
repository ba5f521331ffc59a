#include "platform/os/Shell.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "platform/os/windows/ShellCall.h"
#include "platform/system/windows/LateLoad.h"
#include "platform/text/Cp1252.h"

namespace platform {

ShellExecuteExCall& ShellExecuteExInUse() {
    // The shell is loaded when a page is first opened, not with the program.
    static ShellExecuteExCall call =
        LateLoad<ShellExecuteExCall>(L"shell32.dll", "ShellExecuteExW");
    return call;
}

bool OpenInBrowser(HWND hOwner, const char* pszUrl) {
    const std::u16string url = Cp1252ToUtf16(pszUrl);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC;
    info.hwnd = hOwner;
    info.lpFile = reinterpret_cast<const wchar_t*>(url.c_str());
    info.nShow = SW_SHOWNORMAL;
    const ShellExecuteExCall pfnShellExecuteEx = ShellExecuteExInUse();
    return pfnShellExecuteEx != nullptr && pfnShellExecuteEx(&info) != FALSE;
}

}  // namespace platform
