#include "DeviceFields.h"

#include "discovery/DeviceText.h"

namespace {

// A device's text without the line end that a reply ending in CR LF or LF leaves in its
// last field.
template <auto Field>
std::string TextOf(const ListedDevice& device) {
    return WithoutLineEnd(device.pEntry->*Field);
}

std::string SourcePortOf(const ListedDevice& device) {
    return std::to_string(ws::ntohs(device.pEntry->addrIPv4.sin_port));
}

std::string InterfaceOf(const ListedDevice& device) {
    return device.pArrival->szInterface;
}

std::string NetworkOf(const ListedDevice& device) {
    return NetworkText(*device.pArrival);
}

// False when the device answered a broadcast from outside the network it was heard on;
// not known for a device that a --target search reached through a route (from outside
// the network of the interface its reply came in by), whose page the route may reach.
std::string ReachableNetworkOf(const ListedDevice& device) {
    const DeviceEntry& entry = *device.pEntry;
    const DeviceArrival& arrival = *device.pArrival;
    if (arrival.bAskedByTarget && IsBeyondItsInterface(entry, arrival)) {
        return {};
    }
    return IsOutsideItsNetwork(entry, arrival) ? "false" : "true";
}

std::string AddressConflictOf(const ListedDevice& device) {
    return device.bAddressConflict ? "true" : "false";
}

// The order here is the order of the output. An entry marked true skips quoting and escaping, so
// its function may return only digits, true or false.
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

std::vector<std::string> DeviceValuesOf(const ListedDevice& device) {
    std::vector<std::string> values;
    for (const DeviceField& field : kFields) {
        values.push_back(field.pfnValue(device));
    }
    return values;
}
