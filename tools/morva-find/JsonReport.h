// The search result as one JSON object, for scripts:
// {"devices":[{...}],"errors":N,"warnings":N}, devices in table order, texts in UTF-8.
#pragma once

#include <string>

#include "shared/DeviceInfo.h"

std::string DevicesAsJson(const CDeviceInfo& info, int nErrors, int nWarnings);
