/*
 * Hands the call to the current UI backend; without one, nothing happens.
 */
#include "platform/KeepResponsive.h"

#include "platform/linux/UiBackend.h"

namespace platform {

void KeepResponsive() {
    if (UiBackend* pBackend = CurrentUiBackend()) {
        pBackend->RepaintUncovered();
    }
}

}  // namespace platform
