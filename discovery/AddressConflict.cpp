#include "discovery/AddressConflict.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "discovery/DeviceInfo.h"
#include "discovery/DeviceListing.h"

namespace {

uint32_t AddressOf(const DeviceEntry& device) {
    uint32_t nAddress = 0;
    std::memcpy(&nAddress, device.addrIPv4.sin_addr.s_b, sizeof nAddress);
    return nAddress;
}

bool SameSerial(const DeviceEntry& a, const DeviceEntry& b) {
    return std::strcmp(a.szSerialNumber, b.szSerialNumber) == 0;
}

}  // namespace

std::vector<std::vector<size_t>> AddressConflicts(const std::vector<const DeviceEntry*>& devices) {
    // Each address's devices, one per serial number (a device that answered from two
    // source ports is one), in list order; the addresses in the order they first came.
    std::unordered_map<uint32_t, size_t> groupOf;
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < devices.size(); ++i) {
        const auto [it, bNew] = groupOf.emplace(AddressOf(*devices[i]), groups.size());
        if (bNew) {
            groups.emplace_back();
        }
        std::vector<size_t>& group = groups[it->second];
        bool bSerialListed = false;
        for (const size_t nOther : group) {
            bSerialListed = bSerialListed || SameSerial(*devices[nOther], *devices[i]);
        }
        if (!bSerialListed) {
            group.push_back(i);
        }
    }
    std::vector<std::vector<size_t>> conflicts;
    for (std::vector<size_t>& group : groups) {
        if (group.size() >= 2) {
            conflicts.push_back(std::move(group));
        }
    }
    return conflicts;
}

std::vector<bool> ConflictFlags(const std::vector<const DeviceEntry*>& devices) {
    std::unordered_set<uint32_t> conflicted;
    for (const std::vector<size_t>& sharing : AddressConflicts(devices)) {
        conflicted.insert(AddressOf(*devices[sharing.front()]));
    }
    // Every device from such an address, also one heard again from another port.
    std::vector<bool> flags(devices.size(), false);
    for (size_t i = 0; i < devices.size(); ++i) {
        flags[i] = conflicted.count(AddressOf(*devices[i])) != 0;
    }
    return flags;
}

bool HasAddressConflict(const CDeviceInfo& info, int nIndex) {
    return ListedDevices(info, false)[static_cast<size_t>(nIndex)].bAddressConflict;
}
