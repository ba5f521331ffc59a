/*
 * Records what a window's painting draws instead of producing pixels. BeginPaint allocates a
 * context, DrawIcon appends to it, and EndPaint hands the icons to the window and frees the
 * context, so each successful BeginPaint needs exactly one EndPaint.
 */
#include "platform/ui/linux/Paint.h"

#include "platform/ui/WinMessages.h"

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* pPaint) {
    if (!IsWindow(hWnd) || pPaint == nullptr) {
        return nullptr;
    }
    pPaint->hdc = new platform::PaintContext{hWnd, {}};
    pPaint->fErase = FALSE;
    GetClientRect(hWnd, &pPaint->rcPaint);
    return pPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* pPaint) {
    if (pPaint == nullptr || pPaint->hdc == nullptr) {
        return FALSE;
    }
    // The icons go only to the window the context was opened for; the context is freed below even
    // if that window was destroyed meanwhile.
    if (IsWindow(hWnd) && pPaint->hdc->hWnd == hWnd) {
        hWnd->SetPaintedIcons(std::move(pPaint->hdc->icons));
    }
    delete pPaint->hdc;
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    if (hDC == nullptr || hIcon == nullptr) {
        return FALSE;
    }
    hDC->icons.push_back({x, y, hIcon});
    return TRUE;
}

BOOL IsIconic(HWND hWnd) {
    return IsWindow(hWnd) && hWnd->IsIconic() ? TRUE : FALSE;
}

BOOL GetClientRect(HWND hWnd, RECT* pRect) {
    RECT window{};
    if (pRect == nullptr || !GetWindowRect(hWnd, &window)) {
        return FALSE;
    }
    *pRect = {0, 0, window.right - window.left, window.bottom - window.top};
    return TRUE;
}

int GetSystemMetrics(int nIndex) {
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? 32 : 0;
}
