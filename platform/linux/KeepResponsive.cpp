#include "platform/KeepResponsive.h"

namespace platform {

void KeepResponsive() {}

}  // namespace platform
