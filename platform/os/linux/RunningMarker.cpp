/*
 * On Linux the marker neither acquires nor releases anything of its own.
 */
#include "platform/os/RunningMarker.h"

namespace platform {

RunningMarker::RunningMarker() = default;
RunningMarker::~RunningMarker() = default;

}  // namespace platform
