/*
 * Does nothing on Linux, so callers can register without checking the platform.
 */
#include "platform/os/RestartManager.h"

namespace platform {

void RegisterForRestart() {}

}  // namespace platform
