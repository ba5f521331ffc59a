#include "platform/ui/Cursor.h"

#include "platform/ui/linux/UiBackend.h"

struct CursorHandle {
    platform::PointerShape shape;
};

namespace {

const CursorHandle kArrow = {platform::PointerShape::Arrow};
const CursorHandle kWait = {platform::PointerShape::Wait};
HCURSOR g_hCurrent = &kArrow;

}  // namespace

HCURSOR LoadCursorA(void* /*hInstance*/, const char* pszCursorName) {
    return pszCursorName == IDC_WAIT ? &kWait : &kArrow;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    const HCURSOR hPrevious = g_hCurrent;
    if (hCursor != nullptr) {
        g_hCurrent = hCursor;
        if (platform::UiBackend* pBackend = platform::CurrentUiBackend()) {
            pBackend->SetPointerShape(hCursor->shape);
        }
    }
    return hPrevious;
}
