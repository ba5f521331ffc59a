/*
 * Asks the current backend to repaint uncovered areas; without one, nothing happens.
 */
#include "platform/ui/KeepResponsive.h"

#include "platform/ui/linux/UiBackend.h"

namespace platform {

void KeepResponsive() {
    if (UiBackend* pBackend = CurrentUiBackend()) {
        pBackend->RepaintUncovered();
    }
}

}  // namespace platform
