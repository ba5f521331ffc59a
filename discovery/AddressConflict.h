// Two listed devices with different serial numbers that answered from one IPv4 address:
// an address conflict. Opening the device's page by that address may reach either.
#pragma once

#include <vector>

class CDeviceInfo;

// Whether another listed device with another serial number has this one's address.
bool HasAddressConflict(const CDeviceInfo& info, int nIndex);

// Each conflict once: the indexes of the devices that share an address, in table order,
// for every address that two or more serial numbers share.
std::vector<std::vector<int>> AddressConflicts(const CDeviceInfo& info);
