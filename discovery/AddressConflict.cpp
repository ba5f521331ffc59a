/*
 * Finds listed devices that share an IPv4 address but differ in serial number. Both functions
 * compare table entries pairwise through the two helpers and stop at kMaxDevices even if the
 * device count is larger.
 */
#include "discovery/AddressConflict.h"

#include <cstring>

#include "discovery/DeviceInfo.h"

namespace {

// The port is left out of the comparison.
bool SameAddress(const DeviceEntry& a, const DeviceEntry& b) {
    return std::memcmp(a.addrIPv4.sin_addr.s_b, b.addrIPv4.sin_addr.s_b, 4) == 0;
}

bool SameSerial(const DeviceEntry& a, const DeviceEntry& b) {
    return std::strcmp(a.szSerialNumber, b.szSerialNumber) == 0;
}

}  // namespace

bool HasAddressConflict(const CDeviceInfo& info, int nIndex) {
    const DeviceEntry& device = info.m_Devices[nIndex];
    for (int i = 0; i < info.m_nDevices && i < kMaxDevices; ++i) {
        // The device also meets itself here, but its own serial number is equal and never counts.
        if (SameAddress(info.m_Devices[i], device) && !SameSerial(info.m_Devices[i], device)) {
            return true;
        }
    }
    return false;
}

std::vector<std::vector<int>> AddressConflicts(const CDeviceInfo& info) {
    std::vector<std::vector<int>> conflicts;
    for (int i = 0; i < info.m_nDevices && i < kMaxDevices; ++i) {
        bool bSeenBefore = false;
        for (int j = 0; j < i && !bSeenBefore; ++j) {
            bSeenBefore = SameAddress(info.m_Devices[j], info.m_Devices[i]);
        }
        // An address is handled at its first entry only; starting at i below therefore misses no
        // sharer. Serials S1, S2, S1 on one address at indexes 0, 2, 3 give {0, 2}.
        if (bSeenBefore || !HasAddressConflict(info, i)) {
            continue;
        }
        std::vector<int> sharing;
        for (int j = i; j < info.m_nDevices && j < kMaxDevices; ++j) {
            // One device that answered from two source ports is one serial number.
            bool bSerialListed = false;
            for (int k : sharing) {
                bSerialListed = bSerialListed || SameSerial(info.m_Devices[k], info.m_Devices[j]);
            }
            if (SameAddress(info.m_Devices[j], info.m_Devices[i]) && !bSerialListed) {
                sharing.push_back(j);
            }
        }
        conflicts.push_back(sharing);
    }
    return conflicts;
}
