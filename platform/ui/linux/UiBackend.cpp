/*
 * Holds the current backend without owning it; it starts as null, so callers must check.
 */
#include "platform/ui/linux/UiBackend.h"

namespace platform {
namespace {

UiBackend* g_pBackend = nullptr;

}  // namespace

UiBackend* SetUiBackend(UiBackend* pBackend) {
    UiBackend* pPrevious = g_pBackend;
    g_pBackend = pBackend;
    return pPrevious;
}

UiBackend* CurrentUiBackend() {
    return g_pBackend;
}

}  // namespace platform
