/*
 * Builds the result list from pointers into the table or the inventory, copying no record, so a
 * list holds good only until the next search clears or shifts what it points at.
 */
#include "discovery/DeviceListing.h"

#include "discovery/AddressConflict.h"

std::vector<ListedDevice> ListedDevices(const CDeviceInfo& info, bool bEveryDevice) {
    std::vector<ListedDevice> devices;
    if (bEveryDevice) {
        // The vector from Listing() dies with the loop; the addresses kept here are those of the
        // inventory's own elements, which stay.
        for (const InventoryDevice* pDevice : info.m_inventory.Listing()) {
            devices.push_back({&pDevice->entry, &pDevice->arrival, false});
        }
    } else {
        for (int i = 0; i < info.m_nDevices && i < kMaxDevices; ++i) {
            devices.push_back({&info.m_Devices[i], &info.m_Arrivals[i], false});
        }
    }
    // Flags are matched to devices by position, so EntriesOf must skip and reorder nothing.
    const std::vector<bool> conflicts = ConflictFlags(EntriesOf(devices));
    for (size_t i = 0; i < devices.size(); ++i) {
        devices[i].bAddressConflict = conflicts[i];
    }
    return devices;
}

std::vector<const DeviceEntry*> EntriesOf(const std::vector<ListedDevice>& devices) {
    std::vector<const DeviceEntry*> entries;
    entries.reserve(devices.size());
    for (const ListedDevice& device : devices) {
        entries.push_back(device.pEntry);
    }
    return entries;
}
