#include "platform/RestartManager.h"

#include "platform/system/WinTypes.h"

namespace platform {

void RegisterForRestart() {
    // No arguments (the finder reads none), every cause of a restart allowed.
    RegisterApplicationRestart(L"", 0);
}

}  // namespace platform
