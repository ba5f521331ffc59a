// The floor of the Windows start-up benchmark: the least a Win32 program does to put a
// dialog of the finder's size (315 x 326 dialog units, the shell dialog font) on the
// screen, with one line of text in it. It runs until it is closed.
#include <windows.h>

#include <array>

namespace {

// A DLGTEMPLATE with one static control, laid out as the dialog manager reads it: words,
// each item DWORD-aligned.
struct alignas(4) Template {
    DLGTEMPLATE dialog{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        0,
        1,
        0,
        0,
        315,
        326};
    std::array<WORD, 2> menuAndClass{};
    std::array<wchar_t, 15> caption{L"minimal dialog"};
    WORD points = 8;
    std::array<wchar_t, 13> font{L"MS Shell Dlg"};
    alignas(4) DLGITEMTEMPLATE text{WS_CHILD | WS_VISIBLE, 0, 10, 10, 290, 10, 0xFFFF};
    std::array<WORD, 2> staticClass{0xFFFF, 0x0082};
    std::array<wchar_t, 31> textLine{L"This is a minimal Win32 dialog"};
    WORD creationData = 0;
};

INT_PTR CALLBACK DialogProc(HWND hDialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDialog, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    static const Template dialog;
    return static_cast<int>(
        DialogBoxIndirectParamW(hInstance, &dialog.dialog, nullptr, DialogProc, 0));
}
