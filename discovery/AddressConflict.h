// Two listed devices with different serial numbers that answered from one IPv4 address:
// an address conflict. Opening the device's page by that address may reach either.
#pragma once

#include <cstddef>
#include <vector>

class CDeviceInfo;
struct DeviceEntry;

// For a list of devices (the table's, or every device's): each conflict once, as the
// positions of the devices that share an address, one per serial number, in list order,
// for every address that two or more serial numbers share. In one pass over the list.
std::vector<std::vector<size_t>> AddressConflicts(const std::vector<const DeviceEntry*>& devices);
// Whether each device of the list shares its address with another serial number.
std::vector<bool> ConflictFlags(const std::vector<const DeviceEntry*>& devices);

// The same for the table's device nIndex.
bool HasAddressConflict(const CDeviceInfo& info, int nIndex);
