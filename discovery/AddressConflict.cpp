#include "discovery/AddressConflict.h"

#include <cstring>
#include <functional>
#include <string_view>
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

// A serial number at an address: what one device of a group is.
struct SerialAt {
    uint32_t nAddress;
    std::string_view serial;
    bool operator==(const SerialAt&) const = default;
};

struct SerialAtHash {
    size_t operator()(const SerialAt& key) const {
        return std::hash<std::string_view>()(key.serial) * 31 + key.nAddress;
    }
};

}  // namespace

std::vector<std::vector<size_t>> AddressConflicts(const std::vector<const DeviceEntry*>& devices) {
    // Each address's devices, one per serial number (a device that answered from two
    // source ports is one), in list order; the addresses in the order they first came.
    // Each device is looked up once, by its address and serial number: the cost grows with
    // the devices, also when thousands answer from one address.
    std::unordered_map<uint32_t, size_t> groupOf;
    std::unordered_set<SerialAt, SerialAtHash> seen;
    groupOf.reserve(devices.size());
    seen.reserve(devices.size());
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < devices.size(); ++i) {
        const uint32_t nAddress = AddressOf(*devices[i]);
        const auto [it, bNew] = groupOf.emplace(nAddress, groups.size());
        if (bNew) {
            groups.emplace_back();
        }
        if (seen.insert({nAddress, devices[i]->szSerialNumber}).second) {
            groups[it->second].push_back(i);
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
