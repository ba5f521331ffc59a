// CDialogEx on Windows' dialog manager: the dialog is created from the in-memory form of
// its template.
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <vector>

#include "platform/ui/windows/DialogTemplateBuilder.h"
#include "platform/ui/windows/Resources.h"

namespace {

// What the dialog procedure gets at WM_INITDIALOG.
struct Creation {
    CDialogEx* pDialog;
    const DialogTemplate* pTemplate;
};

constexpr wchar_t kTemplateProperty[] = L"morva.Template";

// Each picture control gets its bitmap in the resource language, for a screen of nDpi.
// The controls are the dialog's children in template order.
void SetPictures(HWND hDialog, const DialogTemplate& dialogTemplate, UINT nDpi) {
    HWND hControl = GetWindow(hDialog, GW_CHILD);
    for (const DialogControl& control : dialogTemplate.controls) {
        if (hControl == nullptr) {
            return;
        }
        if (control.kind == WindowKind::Picture && control.nImageId != 0) {
            SendMessageW(
                hControl, STM_SETIMAGE, IMAGE_BITMAP,
                reinterpret_cast<LPARAM>(platform::LoadResourceBitmap(control.nImageId, nDpi)));
        }
        hControl = GetWindow(hControl, GW_HWNDNEXT);
    }
}

// The dialog procedure: at WM_INITDIALOG the dialog object takes the window over, and
// from then on sees its messages first; the dialog manager does the rest.
// Moved to a monitor of another scale (the program is per-monitor aware): the dialog
// manager has scaled the fonts and the controls; the dialog takes the place Windows
// suggests and its pictures for the new scale. The window's icons are its owner's
// business (the object's message map sees WM_DPICHANGED first).
INT_PTR OnDpiChanged(HWND hDialog, WPARAM wParam, LPARAM lParam) {
    const auto* pSuggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(hDialog, nullptr, pSuggested->left, pSuggested->top,
                 pSuggested->right - pSuggested->left, pSuggested->bottom - pSuggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (const auto* pTemplate =
            static_cast<const DialogTemplate*>(GetPropW(hDialog, kTemplateProperty))) {
        SetPictures(hDialog, *pTemplate, LOWORD(wParam));
    }
    return TRUE;
}

INT_PTR CALLBACK DialogProc(HWND hDialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        return OnDpiChanged(hDialog, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(hDialog, kTemplateProperty);
    }
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    const auto& creation = *reinterpret_cast<const Creation*>(lParam);
    // The templates live as long as the program.
    SetPropW(hDialog, kTemplateProperty, const_cast<DialogTemplate*>(creation.pTemplate));
    SetPictures(hDialog, *creation.pTemplate, platform::WindowDpi(hDialog));
    CDialogEx* pDialog = creation.pDialog;
    pDialog->Attach(hDialog);
    RECT before{};
    GetWindowRect(hDialog, &before);
    const BOOL bResult = pDialog->OnInitDialog();
    // A dialog that did not place itself is centred over its owner, or in the work area
    // of the screen when it has none, as the toolkit does after the initialisation. It
    // stays inside the work area of its monitor, its caption first: a dialog taller than
    // a small screen keeps its caption, and with it the way to move it, in view.
    RECT after{};
    if (IsWindow(hDialog) && GetWindowRect(hDialog, &after) && EqualRect(&before, &after)) {
        RECT area{};
        HWND hOwner = GetWindow(hDialog, GW_OWNER);
        if (hOwner == nullptr || !GetWindowRect(hOwner, &area)) {
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        }
        const int nWidth = after.right - after.left;
        const int nHeight = after.bottom - after.top;
        RECT placed = {area.left + (area.right - area.left - nWidth) / 2,
                       area.top + (area.bottom - area.top - nHeight) / 2, 0, 0};
        placed.right = placed.left + nWidth;
        placed.bottom = placed.top + nHeight;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoA(MonitorFromRect(&placed, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            placed.left = std::max(work.left, std::min(placed.left, work.right - nWidth));
            placed.top = std::max(work.top, std::min(placed.top, work.bottom - nHeight));
        }
        SetWindowPos(hDialog, nullptr, placed.left, placed.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return bResult;
}

}  // namespace

BOOL CDialogEx::CreateIndirect(const DialogTemplate& dialogTemplate, HWND hOwner) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    m_bEnded = false;
    // The words of the template; a vector's storage is aligned for DWORDs.
    const std::vector<WORD> words = platform::BuildDialogTemplateEx(dialogTemplate);
    const Creation creation = {this, &dialogTemplate};
    HWND hDialog = CreateDialogIndirectParamW(
        AfxGetInstanceHandle(), reinterpret_cast<const DLGTEMPLATE*>(words.data()), hOwner,
        &DialogProc, reinterpret_cast<LPARAM>(&creation));
    return hDialog != nullptr;
}
