/*
 * Makes registering for a restart do nothing on this platform.
 */
#include "platform/RestartManager.h"

namespace platform {

void RegisterForRestart() {}

}  // namespace platform
