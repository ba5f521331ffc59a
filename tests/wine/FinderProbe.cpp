// Looks at a running morva-finder.exe from another process, as the system and assistive
// programs do: "ping" sends the main dialog WM_NULL the way Windows decides whether a
// window hangs (SMTO_ABORTIFHUNG, 1 s) and prints "answered" or "hung"; "report" reads
// the report's text through WM_GETTEXT and writes it to standard output as UTF-8;
// "codepage" prints the ANSI code page a program gets in this environment.
// Exit status: 0 done, 1 the finder did not answer, 2 no finder window or a wrong call.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/res/resource.h"

namespace {

constexpr UINT kTimeoutMs = 1000;

BOOL CALLBACK FindMainDialog(HWND hWnd, LPARAM lParam) {
    static constexpr wchar_t kCaption[] = L"morva-finder version ";
    wchar_t szCaption[64] = {};
    GetWindowTextW(hWnd, szCaption, 64);
    // The open-device dialog has the same caption; the main dialog holds the report.
    if (wcsncmp(szCaption, kCaption, wcslen(kCaption)) == 0 &&
        GetDlgItem(hWnd, IDC_REPORT) != nullptr) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

bool Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, DWORD_PTR* pResult) {
    return SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs,
                               pResult) != 0;
}

int PrintReport(HWND hDialog) {
    HWND hReport = GetDlgItem(hDialog, IDC_REPORT);
    DWORD_PTR nLength = 0;
    if (!Send(hReport, WM_GETTEXTLENGTH, 0, 0, &nLength)) {
        return 1;
    }
    std::wstring text(nLength + 1, L'\0');
    DWORD_PTR nCopied = 0;
    if (!Send(hReport, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &nCopied)) {
        return 1;
    }
    const int nBytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(nCopied),
                                           nullptr, 0, nullptr, nullptr);
    std::vector<char> utf8(static_cast<size_t>(nBytes) + 1);
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(nCopied), utf8.data(), nBytes,
                        nullptr, nullptr);
    // The report's own CR LF, byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, static_cast<size_t>(nBytes), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool bPing = argc == 2 && std::strcmp(argv[1], "ping") == 0;
    const bool bReport = argc == 2 && std::strcmp(argv[1], "report") == 0;
    if (argc == 2 && std::strcmp(argv[1], "codepage") == 0) {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (!bPing && !bReport) {
        std::fputs("usage: finder-probe ping|report|codepage\n", stderr);
        return 2;
    }
    HWND hDialog = nullptr;
    EnumWindows(FindMainDialog, reinterpret_cast<LPARAM>(&hDialog));
    if (hDialog == nullptr) {
        std::fputs("no morva-finder window\n", stderr);
        return 2;
    }
    if (bReport) {
        return PrintReport(hDialog);
    }
    DWORD_PTR nResult = 0;
    const bool bAnswered = Send(hDialog, WM_NULL, 0, 0, &nResult);
    std::puts(bAnswered ? "answered" : "hung");
    return bAnswered ? 0 : 1;
}
