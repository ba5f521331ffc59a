// The system's restart manager, which starts a registered program again after it
// crashed or was stopped for an update.
#pragma once

namespace platform {

// Registers the running program for a restart with the arguments it was started with.
// Linux has no such service (a desktop session restores its programs itself): there it
// does nothing.
void RegisterForRestart();

}  // namespace platform
