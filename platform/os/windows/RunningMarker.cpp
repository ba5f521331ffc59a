#include "platform/os/RunningMarker.h"

#include <windows.h>

namespace platform {

// Not owned: any number of finders may run at once, and each holds a handle. The system
// closes it when the process ends, however it ends.
RunningMarker::RunningMarker() : m_hMutex(CreateMutexA(nullptr, FALSE, kRunningMutexName)) {}

RunningMarker::~RunningMarker() {
    if (m_hMutex != nullptr) {
        CloseHandle(m_hMutex);
    }
}

}  // namespace platform
