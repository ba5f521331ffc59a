// The devices a search lists, in the table's order: the table's 40 (the window), or with
// every device listed (morva-find) the inventory's, each with where it was heard and
// whether another serial number answered from its address. Made in one pass, for the
// outputs that go through them all.
#pragma once

#include <vector>

#include "discovery/DeviceInfo.h"

std::vector<ListedDevice> ListedDevices(const CDeviceInfo& info, bool bEveryDevice);

// Their records alone, in the same order.
std::vector<const DeviceEntry*> EntriesOf(const std::vector<ListedDevice>& devices);
