#include "platform/ui/DrawingHold.h"

namespace platform {

void HoldDrawing(HWND /*hControl*/) {}

void ReleaseDrawing(HWND /*hControl*/) {}

}  // namespace platform
