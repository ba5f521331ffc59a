#include "DeviceFields.h"

#include "discovery/AddressConflict.h"
#include "discovery/DeviceText.h"

namespace {

// A device's text without the line end that a reply ending in CR LF or LF leaves in its
// last field.
template <auto Field>
std::string TextOf(const CDeviceInfo& info, int nIndex) {
    return WithoutLineEnd(info.m_Devices[nIndex].*Field);
}

std::string SourcePortOf(const CDeviceInfo& info, int nIndex) {
    return std::to_string(ws::ntohs(info.m_Devices[nIndex].addrIPv4.sin_port));
}

std::string InterfaceOf(const CDeviceInfo& info, int nIndex) {
    return info.m_Arrivals[nIndex].szInterface;
}

std::string NetworkOf(const CDeviceInfo& info, int nIndex) {
    return NetworkText(info.m_Arrivals[nIndex]);
}

// False when the device answered a broadcast from outside the network it was heard on;
// not known for a device that a --target search reached through a route (from outside
// the network of the interface its reply came in by), whose page the route may reach.
std::string ReachableNetworkOf(const CDeviceInfo& info, int nIndex) {
    const DeviceEntry& device = info.m_Devices[nIndex];
    const DeviceArrival& arrival = info.m_Arrivals[nIndex];
    if (arrival.bAskedByTarget && IsBeyondItsInterface(device, arrival)) {
        return {};
    }
    return IsOutsideItsNetwork(device, arrival) ? "false" : "true";
}

std::string AddressConflictOf(const CDeviceInfo& info, int nIndex) {
    return HasAddressConflict(info, nIndex) ? "true" : "false";
}

constexpr DeviceField kFields[] = {
    {"manufacturer", false, TextOf<&DeviceEntry::szManufacturer>},
    {"product", false, TextOf<&DeviceEntry::szProduct>},
    {"model", false, TextOf<&DeviceEntry::szModel>},
    {"serial_number", false, TextOf<&DeviceEntry::szSerialNumber>},
    {"host_name", false, TextOf<&DeviceEntry::szHostName>},
    {"dns_name", false, TextOf<&DeviceEntry::szDNSName>},
    {"ipv4_address", false, TextOf<&DeviceEntry::szIPv4Address>},
    {"source_port", true, SourcePortOf},
    {"firmware_version", false, TextOf<&DeviceEntry::szFirmwareVersion>},
    {"interface", false, InterfaceOf},
    {"network", false, NetworkOf},
    {"reachable_network", true, ReachableNetworkOf},
    {"address_conflict", true, AddressConflictOf},
};

}  // namespace

std::span<const DeviceField> DeviceFields() {
    return kFields;
}
